// The report page's script: the list (filters, sorting, pages of rows) and the map (zoom,
// pan, the selected finding). Findings' texts only ever become text nodes. The state of the
// list can be given in the address after "#": code=, severity=, sort= (a column key, "-" in
// front for descending) and select= (a finding's number), as the links of the summary table do.
// The page allows this script by its hash alone (Content-Security-Policy), so no script
// that input could smuggle into the page would run.
(function () {
  'use strict';
  var data = JSON.parse(document.getElementById('report-data').textContent);
  var findings = data.findings;
  var items = data.items;
  var SEVERITY_KEYS = ['error', 'warning', 'info'];
  var SEVERITY_NAMES = ['エラー', '警告', '情報'];
  var SEVERITY_CLASSES = ['e', 'w', 'i'];
  var PAGE = 500;
  // Fields of a finding: item, severity, file, line, oaza, koaza, lot, point, X, Y, message,
  // place on the map ([x, y] or 0), ids of its parcels' shapes.
  var collator = new Intl.Collator('ja', { numeric: true });

  // Names from the address are looked up among an object's own properties only, so that
  // "toString" or "__proto__" is no column.
  function hasOwn(object, key) { return Object.prototype.hasOwnProperty.call(object, key); }
  function text(i, field) { return findings[i][field]; }
  function coordinate(i, field) {
    var value = findings[i][field];
    return value === '' ? -Infinity : parseFloat(value);
  }
  var columns = {
    number: { cell: function (i) { return String(i + 1); }, number: function (i) { return i; } },
    severity: { cell: function (i) { return SEVERITY_NAMES[findings[i][1]]; },
                number: function (i) { return findings[i][1]; } },
    item: { cell: null, number: function (i) { return findings[i][0]; } },
    file: { cell: function (i) { return text(i, 2); }, text: function (i) { return text(i, 2); } },
    line: { cell: function (i) { return findings[i][3] ? String(findings[i][3]) : ''; },
            number: function (i) { return findings[i][3]; } },
    oaza: { cell: function (i) { return text(i, 4); }, text: function (i) { return text(i, 4); } },
    koaza: { cell: function (i) { return text(i, 5); }, text: function (i) { return text(i, 5); } },
    lot: { cell: function (i) { return text(i, 6); }, text: function (i) { return text(i, 6); } },
    point: { cell: function (i) { return text(i, 7); }, text: function (i) { return text(i, 7); } },
    x: { cell: function (i) { return text(i, 8); }, number: function (i) { return coordinate(i, 8); } },
    y: { cell: function (i) { return text(i, 9); }, number: function (i) { return coordinate(i, 9); } },
    message: { cell: function (i) { return text(i, 10); }, text: function (i) { return text(i, 10); } }
  };
  var columnOrder = ['number', 'severity', 'item', 'file', 'line', 'oaza', 'koaza', 'lot', 'point', 'x',
                     'y', 'message'];
  var numericColumns = { number: 1, line: 1, x: 1, y: 1 };

  var state = { code: '', severity: '', sort: 'number', descending: false };
  var visible = [];
  var shown = 0;
  var selected = -1;

  var body = document.querySelector('#findings tbody');
  var codeFilter = document.getElementById('filter-code');
  var severityFilter = document.getElementById('filter-severity');
  var moreButton = document.getElementById('more');
  var countText = document.getElementById('shown-count');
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
    var out = [];
    for (var i = 0; i < findings.length; ++i) {
      if (state.code !== '' && findings[i][0] !== itemIndex) continue;
      if (severity >= 0 && findings[i][1] !== severity) continue;
      out.push(i);
    }
    return out;
  }

  function sortRows(rows) {
    var column = hasOwn(columns, state.sort) ? columns[state.sort] : columns.number;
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
        (shown < visible.length ? '（先頭の ' + shown + ' 件を表示）' : '');
    moreButton.hidden = shown >= visible.length;
    moreButton.textContent = 'さらに表示（残り ' + (visible.length - shown) + ' 件）';
  }

  function render() {
    codeFilter.value = state.code;
    if (codeFilter.value !== state.code) { state.code = ''; codeFilter.value = ''; }
    severityFilter.value = state.severity;
    if (severityFilter.value !== state.severity) { state.severity = ''; severityFilter.value = ''; }
    document.querySelectorAll('#findings th[data-key]').forEach(function (th) {
      var key = th.getAttribute('data-key');
      th.className = key === state.sort ? (state.descending ? 'desc' : 'asc') : '';
    });
    visible = filtered();
    sortRows(visible);
    body.textContent = '';
    shown = 0;
    showRows(PAGE);
  }

  function rowOf(i) { return body.querySelector('tr[data-index="' + i + '"]'); }

  function writeState() {
    var parts = [];
    if (state.code) parts.push('code=' + encodeURIComponent(state.code));
    if (state.severity) parts.push('severity=' + encodeURIComponent(state.severity));
    if (state.sort !== 'number' || state.descending) {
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
    state.code = given.code || '';
    state.severity = given.severity || '';
    var sort = given.sort || 'number';
    state.descending = sort.charAt(0) === '-';
    state.sort = state.descending ? sort.slice(1) : sort;
    if (!hasOwn(columns, state.sort)) { state.sort = 'number'; state.descending = false; }
    render();
    var number = parseInt(given.select, 10);
    if (number >= 1 && number <= findings.length) select(number - 1);
  }

  codeFilter.addEventListener('change', function () { state.code = codeFilter.value; render(); writeState(); });
  severityFilter.addEventListener('change', function () {
    state.severity = severityFilter.value; render(); writeState();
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
  body.addEventListener('click', function (event) {
    var row = event.target.closest('tr');
    if (row) { select(parseInt(row.getAttribute('data-index'), 10)); writeState(); }
  });
  body.addEventListener('keydown', function (event) {
    var row = event.target.closest('tr');
    if (row && event.key === 'Enter') { select(parseInt(row.getAttribute('data-index'), 10)); writeState(); }
  });
  window.addEventListener('hashchange', readState);

  // --- the map -------------------------------------------------------------------------------

  var svg = document.getElementById('map');
  var view = data.view ? data.view.slice() : null;

  function fitToBox(wanted) {
    var box = svg.getBoundingClientRect();
    if (!box.width || !box.height) return wanted;
    var aspect = box.width / box.height;
    var width = wanted[2], height = wanted[3];
    if (width / height < aspect) width = height * aspect; else height = width / aspect;
    return [wanted[0] + wanted[2] / 2 - width / 2, wanted[1] + wanted[3] / 2 - height / 2, width, height];
  }

  function setView(wanted) {
    if (!svg) return;
    var limit = Math.max(data.view[2], data.view[3]) * 4;
    if (wanted[2] > limit || wanted[3] > limit || wanted[2] < 2 || wanted[3] < 2) return;
    view = fitToBox(wanted);
    svg.setAttribute('viewBox', view.map(function (n) { return n.toFixed(2); }).join(' '));
    var box = svg.getBoundingClientRect();
    if (box.width) svg.style.setProperty('--scale', (view[2] / box.width).toPrecision(4));
    svg.style.setProperty('--marker', markerSize() + 'px');
  }

  // Dots shrink where many share the view (a whole large district), so that they do not hide
  // the map: about the room each has, from 9 pixels down to 2.
  var placed = findings.filter(function (finding) { return finding[11]; }).length;
  function markerSize() {
    var box = svg.getBoundingClientRect();
    var shown = Math.min(1, view[2] * view[3] / (data.view[2] * data.view[3]));
    var room = Math.sqrt(box.width * box.height / Math.max(1, placed * shown));
    return Math.max(2, Math.min(9, Math.round(room * 0.4)));
  }

  function zoomAt(x, y, factor) {
    setView([x - (x - view[0]) * factor, y - (y - view[1]) * factor, view[2] * factor, view[3] * factor]);
  }

  function mapPoint(event) {
    var box = svg.getBoundingClientRect();
    return [view[0] + (event.clientX - box.left) / box.width * view[2],
            view[1] + (event.clientY - box.top) / box.height * view[3]];
  }

  function union(box, other) {
    if (!box) return { x: other.x, y: other.y, width: other.width, height: other.height };
    var x = Math.min(box.x, other.x), y = Math.min(box.y, other.y);
    return { x: x, y: y, width: Math.max(box.x + box.width, other.x + other.width) - x,
             height: Math.max(box.y + box.height, other.y + other.height) - y };
  }

  function showDetail(i, onMap) {
    var finding = findings[i];
    var item = items[finding[0]];
    var rows = [
      ['番号', String(i + 1)],
      ['重要度', SEVERITY_NAMES[finding[1]]],
      ['項目', (item[1] ? item[1] + ' ' : '') + '(' + item[0] + ')'],
      ['ファイル', finding[2] + (finding[3] ? ' ' + finding[3] + ' 行' : '')],
      ['大字・小字・地番', [finding[4], finding[5], finding[6]].join(' / ')],
      ['筆界点名称', finding[7]],
      ['X座標・Y座標', finding[8] ? finding[8] + ' , ' + finding[9] : ''],
      ['内容', finding[10]]
    ];
    var list = document.createElement('dl');
    rows.forEach(function (pair) {
      if (pair[1] === '' || pair[1] === ' /  / ') return;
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
    document.querySelectorAll('.selected').forEach(function (element) { element.classList.remove('selected'); });
    selected = i;
    var finding = findings[i];
    var index = visible.indexOf(i);
    if (index >= shown) showRows(index + 1);
    var row = rowOf(i);
    if (row) {
      row.classList.add('selected');
      if (row.scrollIntoView) row.scrollIntoView({ block: 'nearest' });
    }
    var box = null;
    if (svg) {
      finding[12].forEach(function (shape) {
        var path = document.getElementById('p' + shape);
        if (!path) return;
        path.classList.add('selected');
        path.parentNode.appendChild(path);
        box = union(box, path.getBBox());
      });
      var halo = document.getElementById('halo');
      halo.setAttribute('d', finding[11] ? 'M' + finding[11][0] + ' ' + finding[11][1] + 'h0' : '');
      var marker = document.getElementById('selected-marker');
      marker.setAttribute('d', halo.getAttribute('d'));
      marker.setAttribute('class', 'marker selected ' + SEVERITY_CLASSES[finding[1]]);
      if (finding[11]) box = union(box, { x: finding[11][0], y: finding[11][1], width: 0, height: 0 });
      if (box) {
        var size = Math.max(box.width, box.height, 30) * 3;
        setView([box.x + box.width / 2 - size / 2, box.y + box.height / 2 - size / 2, size, size]);
      }
    }
    showDetail(i, box !== null);
  }

  if (svg) {
    setView(view);
    svg.addEventListener('wheel', function (event) {
      event.preventDefault();
      var point = mapPoint(event);
      zoomAt(point[0], point[1], event.deltaY < 0 ? 0.8 : 1.25);
    }, { passive: false });
    var drag = null;
    var pending = null;
    svg.addEventListener('pointerdown', function (event) {
      drag = { x: event.clientX, y: event.clientY, view: view.slice(), moved: false };
      svg.setPointerCapture(event.pointerId);
    });
    svg.addEventListener('pointermove', function (event) {
      if (!drag) return;
      var dx = event.clientX - drag.x, dy = event.clientY - drag.y;
      if (Math.abs(dx) + Math.abs(dy) > 3) drag.moved = true;
      if (!drag.moved) return;
      var box = svg.getBoundingClientRect();
      var start = drag.view;
      var wanted = [start[0] - dx / box.width * start[2], start[1] - dy / box.height * start[3], start[2], start[3]];
      if (pending === null) {
        requestAnimationFrame(function () { setView(pending); pending = null; });
      }
      pending = wanted;
    });
    svg.addEventListener('pointerup', function (event) {
      var was = drag;
      drag = null;
      if (!was || was.moved) return;
      // A click: the finding whose marker is nearest, within about a marker's size; else the first
      // finding of the parcel under the pointer.
      var point = mapPoint(event);
      var reach = 8 * view[2] / svg.getBoundingClientRect().width;
      var nearest = -1;
      for (var i = 0; i < findings.length; ++i) {
        var place = findings[i][11];
        if (!place) continue;
        var distance = Math.max(Math.abs(place[0] - point[0]), Math.abs(place[1] - point[1]));
        if (distance <= reach) {
          reach = distance;
          nearest = i;
        }
      }
      var target = document.elementFromPoint(event.clientX, event.clientY);
      if (nearest < 0 && target && target.classList.contains('parcel')) {
        var shape = parseInt(target.id.slice(1), 10);
        for (var j = 0; j < findings.length; ++j) {
          if (findings[j][12].indexOf(shape) >= 0) { nearest = j; break; }
        }
      }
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
    document.getElementById('zoom-all').addEventListener('click', function () { setView(data.view); });
  }

  readState();
  document.documentElement.setAttribute('data-ready', 'true');
})();
