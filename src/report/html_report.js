// The report page's script: the list (filters, search, sorting, pages of rows) and the map
// (zoom, pan, the selected finding, 地番 labels). Findings' texts only ever become text nodes
// or canvas text. The state of the list can be given in the address after "#": code=,
// severity=, q= (地番 or point name), sort= (a column key, "-" in front for descending) and
// select= (a finding's number), as the links of the summary table do. The page allows this
// script by its hash alone (Content-Security-Policy), so no script that input could smuggle
// into the page would run.
//
// The map is drawn on a canvas: the parcels from a grid of cells that knows which parcels lie
// where, so that a view draws only what it shows.
// Only the findings the list shows are drawn.
(function () {
  'use strict';
  var data = JSON.parse(document.getElementById('report-data').textContent);
  var findings = data.findings;
  var items = data.items;
  var SEVERITY_KEYS = ['error', 'warning', 'info'];
  var SEVERITY_NAMES = ['エラー', '警告', '情報'];
  var SEVERITY_CLASSES = ['e', 'w', 'i'];
  var SEVERITY_COLOURS = ['#d62728', '#e67e00', '#1f77b4'];
  var SEVERITY_STROKES = ['#8b1a1a', '#8a4b00', '#0d3d63'];
  var PAGE = 500;
  // Fields of a finding: item, severity, file, line, oaza, koaza, lot, point, X, Y, message,
  // place on the map ([x, y] or 0), its parcels (indices of the map's rings), 大字名, 小字名,
  // the other parcel's key.
  var collator = new Intl.Collator('ja', { numeric: true });

  // Names from the address are looked up among an object's own properties only, so that
  // "toString" or "__proto__" is no column.
  function hasOwn(object, key) { return Object.prototype.hasOwnProperty.call(object, key); }
  function text(i, field) { return findings[i][field]; }
  function coordinate(i, field) {
    var value = findings[i][field];
    return value === '' ? -Infinity : parseFloat(value);
  }
  function withName(code, name) { return name ? code + ' ' + name : code; }
  var columns = {
    number: { cell: function (i) { return String(i + 1); }, number: function (i) { return i; } },
    severity: { cell: function (i) { return SEVERITY_NAMES[findings[i][1]]; },
                number: function (i) { return findings[i][1]; } },
    item: { cell: null, number: function (i) { return findings[i][0]; } },
    file: { cell: function (i) { return text(i, 2); }, text: function (i) { return text(i, 2); } },
    line: { cell: function (i) { return findings[i][3] ? String(findings[i][3]) : ''; },
            number: function (i) { return findings[i][3]; } },
    oaza: { cell: function (i) { return withName(text(i, 4), text(i, 13)); }, text: function (i) { return text(i, 4); } },
    koaza: { cell: function (i) { return withName(text(i, 5), text(i, 14)); }, text: function (i) { return text(i, 5); } },
    lot: { cell: function (i) { return text(i, 6); }, text: function (i) { return text(i, 6); } },
    point: { cell: function (i) { return text(i, 7); }, text: function (i) { return text(i, 7); } },
    x: { cell: function (i) { return text(i, 8); }, number: function (i) { return coordinate(i, 8); } },
    y: { cell: function (i) { return text(i, 9); }, number: function (i) { return coordinate(i, 9); } },
    message: { cell: function (i) { return text(i, 10); }, text: function (i) { return text(i, 10); } }
  };
  var columnOrder = ['number', 'severity', 'item', 'file', 'line', 'oaza', 'koaza', 'lot', 'point', 'x',
                     'y', 'message'];
  var numericColumns = { number: 1, line: 1, x: 1, y: 1 };
  // Errors first, in the order of the files, unless the address asks otherwise.
  var DEFAULT_SORT = 'severity';

  var state = { code: '', severity: '', query: '', sort: DEFAULT_SORT, descending: false };
  var visible = [];
  var listed = new Uint8Array(findings.length);
  var shown = 0;       // rows of `visible` in the table: from firstShown up to shown
  var firstShown = 0;
  var selected = -1;

  var body = document.querySelector('#findings tbody');
  var codeFilter = document.getElementById('filter-code');
  var severityFilter = document.getElementById('filter-severity');
  var searchBox = document.getElementById('search');
  var moreButton = document.getElementById('more');
  var countText = document.getElementById('shown-count');
  var fromTopButton = document.getElementById('from-top');
  var detail = document.getElementById('detail');

  // --- the list ------------------------------------------------------------------------------

  items.forEach(function (item, index) {
    var total = item[2] + item[3] + item[4];
    if (total === 0) return;
    var option = document.createElement('option');
    option.value = item[0];
    option.textContent = (item[1] || item[0]) + ' (' + total + ')';
    option.setAttribute('data-item', String(index));
    codeFilter.appendChild(option);
  });

  function filtered() {
    var itemIndex = -1;
    items.forEach(function (item, index) { if (item[0] === state.code) itemIndex = index; });
    var severity = SEVERITY_KEYS.indexOf(state.severity);
    var query = state.query;
    var out = [];
    for (var i = 0; i < findings.length; ++i) {
      listed[i] = 0;
      if (state.code !== '' && findings[i][0] !== itemIndex) continue;
      if (severity >= 0 && findings[i][1] !== severity) continue;
      if (query !== '' && findings[i][6].indexOf(query) < 0 && findings[i][7].indexOf(query) < 0 &&
          findings[i][15].indexOf(query) < 0) continue;
      listed[i] = 1;
      out.push(i);
    }
    return out;
  }

  function sortRows(rows) {
    var column = hasOwn(columns, state.sort) ? columns[state.sort] : columns[DEFAULT_SORT];
    var sign = state.descending ? -1 : 1;
    var compare;
    if (column.number) {
      compare = function (a, b) { return column.number(a) - column.number(b); };
    } else {
      compare = function (a, b) { return collator.compare(column.text(a), column.text(b)); };
    }
    rows.sort(function (a, b) { return sign * compare(a, b) || a - b; });
  }

  function cell(row, value, className) {
    var td = document.createElement('td');
    td.textContent = value;
    if (className) td.className = className;
    row.appendChild(td);
    return td;
  }

  function makeRow(i) {
    var finding = findings[i];
    var row = document.createElement('tr');
    row.setAttribute('data-index', String(i));
    row.className = SEVERITY_CLASSES[finding[1]] + (i === selected ? ' selected' : '');
    row.tabIndex = 0;
    columnOrder.forEach(function (key) {
      if (key === 'item') {
        var item = items[finding[0]];
        cell(row, item[1] || item[0], 'item').title = item[0];
        return;
      }
      var className = numericColumns[key] ? 'n' : '';
      if (key === 'severity') className = 'sev ' + SEVERITY_CLASSES[finding[1]];
      if (key === 'message') className = 'message';
      cell(row, columns[key].cell(i), className);
    });
    return row;
  }

  function showRows(upTo) {
    for (; shown < Math.min(upTo, visible.length); ++shown) body.appendChild(makeRow(visible[shown]));
    countText.textContent = findings.length + ' 件中 ' + visible.length + ' 件' +
        (firstShown > 0 ? '（' + (firstShown + 1) + ' 件目から ' + shown + ' 件目までを表示）'
                        : shown < visible.length ? '（先頭の ' + shown + ' 件を表示）' : '');
    fromTopButton.hidden = firstShown === 0;
    moreButton.hidden = shown >= visible.length;
    moreButton.textContent = 'さらに表示（残り ' + (visible.length - shown) + ' 件）';
  }

  function render() {
    codeFilter.value = state.code;
    if (codeFilter.value !== state.code) { state.code = ''; codeFilter.value = ''; }
    severityFilter.value = state.severity;
    if (severityFilter.value !== state.severity) { state.severity = ''; severityFilter.value = ''; }
    if (searchBox.value !== state.query) searchBox.value = state.query;
    document.querySelectorAll('#findings th[data-key]').forEach(function (th) {
      var key = th.getAttribute('data-key');
      th.className = (numericColumns[key] ? 'n ' : '') +
          (key === state.sort ? (state.descending ? 'desc' : 'asc') : '');
    });
    visible = filtered();
    sortRows(visible);
    body.textContent = '';
    shown = firstShown = 0;
    showRows(PAGE);
    findParcels(state.query);
    mapFollowsList();
  }

  function rowOf(i) { return body.querySelector('tr[data-index="' + i + '"]'); }

  function writeState() {
    var parts = [];
    if (state.code) parts.push('code=' + encodeURIComponent(state.code));
    if (state.severity) parts.push('severity=' + encodeURIComponent(state.severity));
    if (state.query) parts.push('q=' + encodeURIComponent(state.query));
    if (state.sort !== DEFAULT_SORT || state.descending) {
      parts.push('sort=' + (state.descending ? '-' : '') + encodeURIComponent(state.sort));
    }
    if (selected >= 0) parts.push('select=' + (selected + 1));
    try { history.replaceState(null, '', '#' + parts.join('&')); } catch (e) { /* a page opened from disk may not allow it */ }
  }

  function readState() {
    // No prototype: a parameter named "__proto__" or "constructor" is one more unknown name.
    var given = Object.create(null);
    location.hash.replace(/^#/, '').split('&').forEach(function (part) {
      var equals = part.indexOf('=');
      if (equals < 0) return;
      try {
        given[decodeURIComponent(part.slice(0, equals))] = decodeURIComponent(part.slice(equals + 1));
      } catch (e) { /* a damaged address: the part is ignored */ }
    });
    var value = function (name) { return hasOwn(given, name) ? given[name] : ''; };
    state.code = value('code');
    state.severity = value('severity');
    state.query = value('q');
    var sort = value('sort') || DEFAULT_SORT;
    state.descending = sort.charAt(0) === '-';
    state.sort = state.descending ? sort.slice(1) : sort;
    if (!hasOwn(columns, state.sort)) { state.sort = DEFAULT_SORT; state.descending = false; }
    render();
    var number = parseInt(value('select'), 10);
    if (number >= 1 && number <= findings.length) select(number - 1);
  }

  codeFilter.addEventListener('change', function () { state.code = codeFilter.value; render(); writeState(); });
  severityFilter.addEventListener('change', function () {
    state.severity = severityFilter.value; render(); writeState();
  });
  var searchTimer = 0;
  searchBox.addEventListener('input', function () {
    clearTimeout(searchTimer);
    searchTimer = setTimeout(function () { state.query = searchBox.value.trim(); render(); writeState(); }, 200);
  });
  document.querySelectorAll('#findings th[data-key]').forEach(function (th) {
    th.addEventListener('click', function () {
      var key = th.getAttribute('data-key');
      state.descending = state.sort === key ? !state.descending : false;
      state.sort = key;
      render();
      writeState();
    });
  });
  moreButton.addEventListener('click', function () { showRows(shown + PAGE); });
  fromTopButton.addEventListener('click', function () {
    body.textContent = '';
    shown = firstShown = 0;
    showRows(PAGE);
  });
  body.addEventListener('click', function (event) {
    var row = event.target.closest('tr');
    if (row) { select(parseInt(row.getAttribute('data-index'), 10)); writeState(); }
  });
  body.addEventListener('keydown', function (event) {
    var row = event.target.closest('tr');
    if (row && event.key === 'Enter') { select(parseInt(row.getAttribute('data-index'), 10)); writeState(); }
  });
  window.addEventListener('hashchange', readState);

  // --- the map's data ------------------------------------------------------------------------

  var map = data.map;
  var canvas = document.getElementById('map');
  var context = canvas ? canvas.getContext('2d') : null;
  var unit = map ? map.unit : 1;
  var whole = map ? map.view : null;
  var view = whole ? whole.slice() : null;
  var parcelCount = map ? map.rings.length : 0;
  // Rings as absolute points, one block for all: ring p is points start[p] to start[p + 1].
  var start = new Uint32Array(parcelCount + 1);
  var points;
  var boxes = new Float64Array(parcelCount * 4);  // per ring: minimum x, y, maximum x, y
  var opens = new Uint8Array(parcelCount);
  (function decode() {
    if (!map) { points = new Float64Array(0); return; }
    var total = 0;
    for (var p = 0; p < parcelCount; ++p) { start[p] = total; total += map.rings[p].length; }
    start[parcelCount] = total;
    points = new Float64Array(total);
    for (p = 0; p < parcelCount; ++p) {
      var ring = map.rings[p];
      var at = start[p];
      var x = 0, y = 0;
      var minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
      for (var k = 0; k < ring.length; k += 2) {
        x += ring[k];
        y += ring[k + 1];
        points[at + k] = x;
        points[at + k + 1] = y;
        if (x < minX) minX = x;
        if (x > maxX) maxX = x;
        if (y < minY) minY = y;
        if (y > maxY) maxY = y;
      }
      boxes[p * 4] = minX; boxes[p * 4 + 1] = minY; boxes[p * 4 + 2] = maxX; boxes[p * 4 + 3] = maxY;
    }
    map.open.forEach(function (p) { if (p >= 0 && p < parcelCount) opens[p] = 1; });
    map.rings = null;  // decoded: let the memory go
  })();

  // The grid: about 64 parcels a cell, each parcel in the cell of its box's centre; a cell's
  // box takes in all its parcels.
  var side = Math.max(1, Math.min(512, Math.ceil(Math.sqrt(parcelCount / 64))));
  var cellStart = new Uint32Array(side * side + 1);
  var cellParcels = new Uint32Array(parcelCount);
  var cellBoxes = new Float64Array(side * side * 4);
  (function index() {
    if (!whole) return;
    var cellOf = new Uint32Array(parcelCount);
    var counts = new Uint32Array(side * side);
    for (var c = 0; c < side * side; ++c) {
      cellBoxes[c * 4] = Infinity; cellBoxes[c * 4 + 1] = Infinity;
      cellBoxes[c * 4 + 2] = -Infinity; cellBoxes[c * 4 + 3] = -Infinity;
    }
    for (var p = 0; p < parcelCount; ++p) {
      if (start[p + 1] - start[p] < 4) { cellOf[p] = side * side; continue; }
      var cx = (boxes[p * 4] + boxes[p * 4 + 2]) / 2, cy = (boxes[p * 4 + 1] + boxes[p * 4 + 3]) / 2;
      var column = Math.min(side - 1, Math.max(0, Math.floor((cx - whole[0]) / whole[2] * side)));
      var row = Math.min(side - 1, Math.max(0, Math.floor((cy - whole[1]) / whole[3] * side)));
      c = row * side + column;
      cellOf[p] = c;
      counts[c]++;
      cellBoxes[c * 4] = Math.min(cellBoxes[c * 4], boxes[p * 4]);
      cellBoxes[c * 4 + 1] = Math.min(cellBoxes[c * 4 + 1], boxes[p * 4 + 1]);
      cellBoxes[c * 4 + 2] = Math.max(cellBoxes[c * 4 + 2], boxes[p * 4 + 2]);
      cellBoxes[c * 4 + 3] = Math.max(cellBoxes[c * 4 + 3], boxes[p * 4 + 3]);
    }
    for (c = 0; c < side * side; ++c) cellStart[c + 1] = cellStart[c] + counts[c];
    var fill = cellStart.slice(0, side * side);
    for (p = 0; p < parcelCount; ++p) if (cellOf[p] < side * side) cellParcels[fill[cellOf[p]]++] = p;
  })();

  // The parcels whose boxes meet the rectangle, given to a function one by one.
  function eachParcelIn(x0, y0, x1, y1, visit) {
    for (var c = 0; c < side * side; ++c) {
      if (cellBoxes[c * 4] > x1 || cellBoxes[c * 4 + 2] < x0 || cellBoxes[c * 4 + 1] > y1 ||
          cellBoxes[c * 4 + 3] < y0) continue;
      for (var k = cellStart[c]; k < cellStart[c + 1]; ++k) {
        var p = cellParcels[k];
        if (boxes[p * 4] > x1 || boxes[p * 4 + 2] < x0 || boxes[p * 4 + 1] > y1 || boxes[p * 4 + 3] < y0) continue;
        visit(p);
      }
    }
  }

  function inside(p, x, y) {
    var first = start[p], end = start[p + 1], hit = false;
    for (var a = first, b = end - 2; a < end; b = a, a += 2) {
      var ay = points[a + 1], by = points[b + 1];
      if ((ay > y) !== (by > y) &&
          x < (points[b] - points[a]) * (y - ay) / (by - ay) + points[a]) hit = !hit;
    }
    return hit;
  }

  // A point to label the parcel at: the centre of its area, or of its box where that is outside.
  function labelPoint(p) {
    var first = start[p], end = start[p + 1];
    var area = 0, cx = 0, cy = 0;
    for (var a = first, b = end - 2; a < end; b = a, a += 2) {
      var cross = points[b] * points[a + 1] - points[a] * points[b + 1];
      area += cross;
      cx += (points[b] + points[a]) * cross;
      cy += (points[b + 1] + points[a + 1]) * cross;
    }
    if (area !== 0) {
      cx /= 3 * area; cy /= 3 * area;
      if (inside(p, cx, cy)) return [cx, cy];
    }
    return [(boxes[p * 4] + boxes[p * 4 + 2]) / 2, (boxes[p * 4 + 1] + boxes[p * 4 + 3]) / 2];
  }

  // --- what the map shows of the list --------------------------------------------------------

  var parcelSeverity = new Int8Array(parcelCount);  // worst severity of the listed findings; -1 none
  var flagged = [[], [], []];                       // parcels by that severity
  var drawnFindings = 0;
  var found = [];  // parcels whose 地番 is the text searched for

  function mapFollowsList() {
    if (!canvas) return;
    parcelSeverity.fill(-1);
    drawnFindings = 0;
    for (var i = 0; i < findings.length; ++i) {
      if (!listed[i]) continue;
      var shapes = findings[i][12];
      if (findings[i][11] || shapes.length) drawnFindings++;
      for (var k = 0; k < shapes.length; ++k) {
        var p = shapes[k];
        if (p < 0 || p >= parcelCount) continue;
        if (parcelSeverity[p] < 0 || findings[i][1] < parcelSeverity[p]) parcelSeverity[p] = findings[i][1];
      }
    }
    flagged = [[], [], []];
    for (var q = 0; q < parcelCount; ++q) if (parcelSeverity[q] >= 0) flagged[parcelSeverity[q]].push(q);
    canvas.setAttribute('data-drawn-findings', String(drawnFindings));
    draw();
  }

  function findParcels(query) {
    found = [];
    if (canvas) canvas.setAttribute('data-found-parcels', '');
    if (!map || query === '') return;
    for (var p = 0; p < parcelCount && found.length < 100; ++p) if (map.lots[p] === query) found.push(p);
    if (canvas) canvas.setAttribute('data-found-parcels', found.join(','));
    if (found.length && selected < 0) showParcels(found);
  }

  // --- drawing -------------------------------------------------------------------------------

  var ratio = 1;      // device pixels a CSS pixel
  var scale = 1;      // device pixels a map unit

  function fitToCanvas(wanted) {
    var width = canvas.width, height = canvas.height;
    if (!width || !height) return wanted;
    var aspect = width / height;
    var w = wanted[2], h = wanted[3];
    if (w / h < aspect) w = h * aspect; else h = w / aspect;
    return [wanted[0] + wanted[2] / 2 - w / 2, wanted[1] + wanted[3] / 2 - h / 2, w, h];
  }

  function sizeCanvas() {
    ratio = window.devicePixelRatio || 1;
    var box = canvas.getBoundingClientRect();
    var width = Math.max(1, Math.round(box.width * ratio)), height = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
  }

  function traceRing(target, p, x0, y0, s) {
    var first = start[p], end = start[p + 1];
    if (end - first < 4) return;
    target.moveTo((points[first] - x0) * s, (points[first + 1] - y0) * s);
    for (var k = first + 2; k < end; k += 2) target.lineTo((points[k] - x0) * s, (points[k + 1] - y0) * s);
    if (!opens[p]) target.closePath();
  }

  // The outlines are drawn into the canvas's pixels by the script itself: thin lines, one pixel
  // wide and not smoothed, which a browser without a graphics card draws many times faster
  // than it strokes paths (a whole district of 100,000 parcels in some tens of milliseconds).
  var image = null;
  var pixels = null;
  var BACKGROUND = 0xfff7fbfb;  // #fbfbf7 as the bytes of one pixel: red first
  var OUTLINE = 0xffa0968c;     // #8c96a0

  // The segment from a to b, cut to the canvas (Liang-Barsky), one pixel a step.
  function rasterLine(ax, ay, bx, by, width, height) {
    var dx = bx - ax, dy = by - ay, t0 = 0, t1 = 1;
    if (ax >= 0 && ay >= 0 && bx >= 0 && by >= 0 && ax < width - 1 && bx < width - 1 && ay < height - 1 &&
        by < height - 1) {
      // Within the canvas, as most are: no cutting.
      var n = Math.ceil(Math.max(Math.abs(dx), Math.abs(dy)));
      var ux = n ? dx / n : 0, uy = n ? dy / n : 0;
      for (var j = 0; j <= n; ++j) {
        pixels[((ay + 0.5) | 0) * width + ((ax + 0.5) | 0)] = OUTLINE;
        ax += ux;
        ay += uy;
      }
      return;
    }
    var limits = [-dx, ax, dx, width - 1 - ax, -dy, ay, dy, height - 1 - ay];
    for (var e = 0; e < 8; e += 2) {
      var p = limits[e], q = limits[e + 1];
      if (p === 0) { if (q < 0) return; continue; }
      var r = q / p;
      if (p < 0) { if (r > t1) return; if (r > t0) t0 = r; } else { if (r < t0) return; if (r < t1) t1 = r; }
    }
    var x = ax + t0 * dx, y = ay + t0 * dy;
    var steps = Math.ceil(Math.max(Math.abs(t1 - t0) * Math.abs(dx), Math.abs(t1 - t0) * Math.abs(dy)));
    if (steps === 0) { pixels[((y + 0.5) | 0) * width + ((x + 0.5) | 0)] = OUTLINE; return; }
    var sx = (t1 - t0) * dx / steps, sy = (t1 - t0) * dy / steps;
    for (var k = 0; k <= steps; ++k) {
      pixels[((y + 0.5) | 0) * width + ((x + 0.5) | 0)] = OUTLINE;
      x += sx;
      y += sy;
    }
  }

  function rasterOutlines(x0, y0, s, x1, y1) {
    var width = canvas.width, height = canvas.height;
    if (!image || image.width !== width || image.height !== height) {
      image = context.createImageData(width, height);
      pixels = new Uint32Array(image.data.buffer);
    }
    pixels.fill(BACKGROUND);
    eachParcelIn(x0, y0, x1, y1, function (p) {
      var first = start[p], end = start[p + 1];
      var px = (points[first] - x0) * s, py = (points[first + 1] - y0) * s;
      var fx = px, fy = py;
      for (var k = first + 2; k < end; k += 2) {
        var qx = (points[k] - x0) * s, qy = (points[k + 1] - y0) * s;
        rasterLine(px, py, qx, qy, width, height);
        px = qx;
        py = qy;
      }
      if (!opens[p]) rasterLine(px, py, fx, fy, width, height);
    });
  }

  // A colour with the opacity over the background, as the bytes of one pixel.
  function pixelColour(hex, opacity) {
    var value = parseInt(hex.slice(1), 16);
    var mix = function (channel, back) { return Math.round(channel * opacity + back * (1 - opacity)); };
    var r = mix(value >> 16, 0xfb), g = mix((value >> 8) & 0xff, 0xfb), b = mix(value & 0xff, 0xf7);
    return (0xff000000 | (b << 16) | (g << 8) | r) >>> 0;
  }
  var SMALL_FILLS = SEVERITY_COLOURS.map(function (hex) { return pixelColour(hex, 0.6); });
  var DOTS = SEVERITY_COLOURS.map(function (hex) { return pixelColour(hex, 1); });

  // A filled disc (a square for the smallest) in the pixels, cut to the canvas.
  function rasterDisc(cx, cy, radius, colour) {
    var width = image.width, height = image.height;
    var top = Math.max(0, Math.ceil(cy - radius)), bottom = Math.min(height - 1, Math.floor(cy + radius));
    for (var y = top; y <= bottom; ++y) {
      var half = Math.sqrt(Math.max(0, radius * radius - (y - cy) * (y - cy)));
      var left = Math.max(0, Math.ceil(cx - half)), right = Math.min(width - 1, Math.floor(cx + half));
      for (var x = left; x <= right; ++x) pixels[y * width + x] = colour;
    }
  }

  function markerRadius() {
    // Dots shrink where many share the view, so that they do not hide the map.
    var shownShare = Math.min(1, view[2] * view[3] / (whole[2] * whole[3]));
    var room = Math.sqrt(canvas.width * canvas.height / Math.max(1, drawnFindings * shownShare));
    return Math.max(2 * ratio, Math.min(5 * ratio, room * 0.2));
  }

  function niceLength(metres) {
    var power = Math.pow(10, Math.floor(Math.log10(metres)));
    var steps = [1, 2, 5, 10];
    for (var k = 0; k < steps.length; ++k) if (steps[k] * power >= metres) return steps[k] * power;
    return 10 * power;
  }

  function drawScaleAndNorth() {
    var metresPerPixel = unit / scale;
    var length = niceLength(100 * ratio * metresPerPixel);
    var pixels = length / metresPerPixel;
    var x = 12 * ratio, y = canvas.height - 14 * ratio;
    context.fillStyle = 'rgba(255,255,255,0.8)';
    context.fillRect(x - 6 * ratio, y - 20 * ratio, pixels + 12 * ratio, 28 * ratio);
    context.strokeStyle = '#222';
    context.lineWidth = 2 * ratio;
    context.beginPath();
    context.moveTo(x, y - 5 * ratio); context.lineTo(x, y); context.lineTo(x + pixels, y);
    context.lineTo(x + pixels, y - 5 * ratio);
    context.stroke();
    context.fillStyle = '#222';
    context.font = (12 * ratio) + 'px sans-serif';
    context.textAlign = 'center';
    context.textBaseline = 'bottom';
    context.fillText(length >= 1000 ? length / 1000 + ' km' : length + ' m', x + pixels / 2, y - 6 * ratio);
    // North is up.
    var nx = canvas.width - 22 * ratio, ny = 14 * ratio;
    context.beginPath();
    context.moveTo(nx, ny); context.lineTo(nx + 8 * ratio, ny + 24 * ratio); context.lineTo(nx, ny + 18 * ratio);
    context.closePath();
    context.fill();
    context.beginPath();
    context.moveTo(nx, ny); context.lineTo(nx - 8 * ratio, ny + 24 * ratio); context.lineTo(nx, ny + 18 * ratio);
    context.closePath();
    context.stroke();
    context.textBaseline = 'top';
    context.fillText('N', nx, ny + 26 * ratio);
  }

  var LABEL_ROOM = 28;  // CSS pixels a parcel needs across for its 地番
  var LABEL_LIMIT = 3000;

  function draw() {
    if (!canvas || !view) return;
    var s = scale = canvas.width / view[2];
    var x0 = view[0], y0 = view[1], x1 = view[0] + view[2], y1 = view[1] + view[3];
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.lineJoin = 'round';
    var begin = performance.now();
    rasterOutlines(x0, y0, s, x1, y1);
    var outlined = performance.now();
    // Parcels of listed findings, filled by their worst severity, errors on top; a parcel too
    // small to see gets a dot.
    var small = 3 * ratio;
    var large = [[], [], []];
    for (var severity = 2; severity >= 0; --severity) {
      var list = flagged[severity];
      for (var k = 0; k < list.length; ++k) {
        var p = list[k];
        if (boxes[p * 4] > x1 || boxes[p * 4 + 2] < x0 || boxes[p * 4 + 1] > y1 || boxes[p * 4 + 3] < y0) continue;
        if ((boxes[p * 4 + 2] - boxes[p * 4]) * s < small && (boxes[p * 4 + 3] - boxes[p * 4 + 1]) * s < small) {
          rasterDisc(((boxes[p * 4] + boxes[p * 4 + 2]) / 2 - x0) * s, ((boxes[p * 4 + 1] + boxes[p * 4 + 3]) / 2 - y0) * s,
                     small / 2 + 0.5, SMALL_FILLS[severity]);
        } else {
          large[severity].push(p);
        }
      }
    }
    // The dots of the listed findings that have a place: many in the pixels, few as round shapes
    // over the parcels.
    var radius = markerRadius();
    var dots = [[], [], []];
    var dotCount = 0;
    for (var i = 0; i < findings.length; ++i) {
      var place = findings[i][11];
      if (!listed[i] || !place) continue;
      if (place[0] < x0 || place[0] > x1 || place[1] < y0 || place[1] > y1) continue;
      dots[findings[i][1]].push(i);
      dotCount++;
    }
    var dotsAsPixels = dotCount > 2000;
    if (dotsAsPixels) {
      for (severity = 2; severity >= 0; --severity) {
        dots[severity].forEach(function (i) {
          rasterDisc((findings[i][11][0] - x0) * s, (findings[i][11][1] - y0) * s, radius, DOTS[severity]);
        });
      }
    }
    context.putImageData(image, 0, 0);
    for (severity = 2; severity >= 0; --severity) {
      if (!large[severity].length) continue;
      context.beginPath();
      large[severity].forEach(function (p) { traceRing(context, p, x0, y0, s); });
      context.globalAlpha = 0.35;
      context.fillStyle = SEVERITY_COLOURS[severity];
      context.fill('evenodd');
      context.globalAlpha = 1;
      context.strokeStyle = SEVERITY_STROKES[severity];
      context.lineWidth = 1.2 * ratio;
      context.stroke();
    }
    // The parcels searched for, and those of the selected finding.
    var highlight = function (parcels, colour) {
      if (!parcels.length) return;
      context.beginPath();
      parcels.forEach(function (p) { if (p >= 0 && p < parcelCount) traceRing(context, p, x0, y0, s); });
      context.globalAlpha = 0.25;
      context.fillStyle = colour;
      context.fill('evenodd');
      context.globalAlpha = 1;
      context.strokeStyle = colour;
      context.lineWidth = 3 * ratio;
      context.stroke();
    };
    highlight(found, '#7b2cbf');
    if (selected >= 0) highlight(findings[selected][12], '#000');
    // 地番 where the parcels are large enough on screen to take it.
    var labels = 0;
    var room = LABEL_ROOM * ratio;
    if (map.lots.length && Math.min(whole[2], whole[3]) * s > room) {
      var candidates = [];
      eachParcelIn(x0, y0, x1, y1, function (p) {
        if (candidates.length <= LABEL_LIMIT && (boxes[p * 4 + 2] - boxes[p * 4]) * s >= room &&
            (boxes[p * 4 + 3] - boxes[p * 4 + 1]) * s >= room * 0.5) candidates.push(p);
      });
      if (candidates.length <= LABEL_LIMIT) {
        context.font = (11 * ratio) + 'px sans-serif';
        context.textAlign = 'center';
        context.textBaseline = 'middle';
        context.fillStyle = '#1d3557';
        candidates.forEach(function (p) {
          var lot = map.lots[p];
          if (!lot) return;
          var at = labelPoint(p);
          context.fillText(lot, (at[0] - x0) * s, (at[1] - y0) * s, (boxes[p * 4 + 2] - boxes[p * 4]) * s);
          labels++;
        });
      }
    }
    if (!dotsAsPixels) {
      for (severity = 2; severity >= 0; --severity) {
        if (!dots[severity].length) continue;
        context.beginPath();
        dots[severity].forEach(function (i) {
          var px = (findings[i][11][0] - x0) * s, py = (findings[i][11][1] - y0) * s;
          context.moveTo(px + radius, py);
          context.arc(px, py, radius, 0, 2 * Math.PI);
        });
        context.fillStyle = SEVERITY_COLOURS[severity];
        context.fill();
      }
    }
    if (selected >= 0 && findings[selected][11]) {
      var mark = findings[selected][11];
      context.beginPath();
      context.arc((mark[0] - x0) * s, (mark[1] - y0) * s, radius + 5 * ratio, 0, 2 * Math.PI);
      context.strokeStyle = '#111';
      context.lineWidth = 3 * ratio;
      context.stroke();
    }
    drawScaleAndNorth();
    // For the benchmark: what the drawing took, the outlines and all.
    canvas.setAttribute('data-draw-ms', (outlined - begin).toFixed(1) + ' ' + (performance.now() - begin).toFixed(1));
    canvas.setAttribute('data-labels', String(labels));
    canvas.setAttribute('data-view', view.map(function (n) { return n.toFixed(0); }).join(' '));
  }

  function setView(wanted) {
    if (!canvas) return;
    var limit = Math.max(whole[2], whole[3]) * 4;
    var least = 2 / unit;  // two metres across
    if (wanted[2] > limit || wanted[3] > limit || wanted[2] < least || wanted[3] < least) return;
    view = fitToCanvas(wanted);
    draw();
  }

  function zoomAt(x, y, factor) {
    setView([x - (x - view[0]) * factor, y - (y - view[1]) * factor, view[2] * factor, view[3] * factor]);
  }

  function mapPoint(event) {
    var box = canvas.getBoundingClientRect();
    return [view[0] + (event.clientX - box.left) / box.width * view[2],
            view[1] + (event.clientY - box.top) / box.height * view[3]];
  }

  // Zooms to the parcels and the place, with room around them.
  function showParcels(parcels, place) {
    var x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    parcels.forEach(function (p) {
      if (p < 0 || p >= parcelCount || start[p + 1] === start[p]) return;
      x0 = Math.min(x0, boxes[p * 4]); y0 = Math.min(y0, boxes[p * 4 + 1]);
      x1 = Math.max(x1, boxes[p * 4 + 2]); y1 = Math.max(y1, boxes[p * 4 + 3]);
    });
    if (place) {
      x0 = Math.min(x0, place[0]); y0 = Math.min(y0, place[1]);
      x1 = Math.max(x1, place[0]); y1 = Math.max(y1, place[1]);
    }
    if (x0 > x1) return false;
    var size = Math.max(x1 - x0, y1 - y0, 30 / unit) * 3;
    setView([(x0 + x1) / 2 - size / 2, (y0 + y1) / 2 - size / 2, size, size]);
    return true;
  }

  function showDetail(i, onMap) {
    var finding = findings[i];
    var item = items[finding[0]];
    var rows = [
      ['番号', String(i + 1)],
      ['重要度', SEVERITY_NAMES[finding[1]]],
      ['項目', (item[1] ? item[1] + ' ' : '') + '(' + item[0] + ')'],
      ['ファイル', finding[2] + (finding[3] ? ' ' + finding[3] + ' 行' : '')],
      ['大字', withName(finding[4], finding[13])],
      ['小字', withName(finding[5], finding[14])],
      ['地番', finding[6]],
      ['相手の筆', finding[15]],
      ['筆界点名称', finding[7]],
      ['X座標・Y座標', finding[8] ? finding[8] + ' , ' + finding[9] : ''],
      ['内容', finding[10]]
    ];
    var list = document.createElement('dl');
    rows.forEach(function (pair) {
      if (pair[1] === '') return;
      var term = document.createElement('dt');
      term.textContent = pair[0];
      var value = document.createElement('dd');
      value.textContent = pair[1];
      list.appendChild(term);
      list.appendChild(value);
    });
    detail.textContent = '';
    detail.appendChild(list);
    if (!onMap) {
      var note = document.createElement('p');
      note.className = 'note';
      note.textContent = 'この項目には地図上の位置がありません。';
      detail.appendChild(note);
    }
  }

  function select(i) {
    document.querySelectorAll('tr.selected').forEach(function (element) { element.classList.remove('selected'); });
    selected = i;
    var finding = findings[i];
    var index = visible.indexOf(i);
    if (index >= shown + PAGE) {
      // Far down a long list: the table shows the rows from a little above it, not all before it.
      body.textContent = '';
      shown = firstShown = Math.max(0, index - 10);
      showRows(shown + PAGE);
    } else if (index >= shown) {
      showRows(index + 1);
    }
    var row = rowOf(i);
    if (row) {
      row.classList.add('selected');
      if (row.scrollIntoView) row.scrollIntoView({ block: 'nearest' });
    }
    var onMap = false;
    if (canvas) {
      canvas.setAttribute('data-selected-parcels', finding[12].join(','));
      onMap = showParcels(finding[12], finding[11] || null);
      draw();
    }
    showDetail(i, onMap);
  }

  // The listed finding at a point of the map: the nearest dot within a few pixels, else the
  // first of a parcel with listed findings under it.
  function findingAt(point) {
    var reach = 8 * ratio / scale;
    var nearest = -1;
    for (var i = 0; i < findings.length; ++i) {
      var place = findings[i][11];
      if (!listed[i] || !place) continue;
      var distance = Math.max(Math.abs(place[0] - point[0]), Math.abs(place[1] - point[1]));
      if (distance <= reach) { reach = distance; nearest = i; }
    }
    if (nearest >= 0) return nearest;
    var hit = -1;
    eachParcelIn(point[0], point[1], point[0], point[1], function (p) {
      if (hit < 0 && parcelSeverity[p] >= 0 && inside(p, point[0], point[1])) hit = p;
    });
    if (hit < 0) return -1;
    for (var j = 0; j < findings.length; ++j) if (listed[j] && findings[j][12].indexOf(hit) >= 0) return j;
    return -1;
  }

  if (canvas) {
    sizeCanvas();
    view = fitToCanvas(whole);
    canvas.addEventListener('wheel', function (event) {
      event.preventDefault();
      var point = mapPoint(event);
      zoomAt(point[0], point[1], event.deltaY < 0 ? 0.8 : 1.25);
    }, { passive: false });
    var drag = null;
    var pending = null;
    canvas.addEventListener('pointerdown', function (event) {
      drag = { x: event.clientX, y: event.clientY, view: view.slice(), moved: false };
      if (canvas.setPointerCapture && event.pointerId !== undefined) {
        try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* a made-up pointer */ }
      }
    });
    canvas.addEventListener('pointermove', function (event) {
      if (!drag) return;
      var dx = event.clientX - drag.x, dy = event.clientY - drag.y;
      if (Math.abs(dx) + Math.abs(dy) > 3) drag.moved = true;
      if (!drag.moved) return;
      var box = canvas.getBoundingClientRect();
      var from = drag.view;
      var wanted = [from[0] - dx / box.width * from[2], from[1] - dy / box.height * from[3], from[2], from[3]];
      if (pending === null) {
        requestAnimationFrame(function () { setView(pending); pending = null; });
      }
      pending = wanted;
    });
    canvas.addEventListener('pointerup', function (event) {
      var was = drag;
      drag = null;
      if (!was || was.moved) return;
      var nearest = findingAt(mapPoint(event));
      if (nearest < 0) return;
      select(nearest);
      writeState();
    });
    document.getElementById('zoom-in').addEventListener('click', function () {
      zoomAt(view[0] + view[2] / 2, view[1] + view[3] / 2, 0.6);
    });
    document.getElementById('zoom-out').addEventListener('click', function () {
      zoomAt(view[0] + view[2] / 2, view[1] + view[3] / 2, 1 / 0.6);
    });
    document.getElementById('zoom-all').addEventListener('click', function () { setView(whole); });
    window.addEventListener('resize', function () { sizeCanvas(); view = fitToCanvas(view); draw(); });
  }

  readState();
  document.documentElement.setAttribute('data-ready', 'true');
  // For the benchmark: how long the page took to be ready.
  document.documentElement.setAttribute('data-ready-ms', String(Math.round(performance.now())));
})();
