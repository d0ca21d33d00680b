// Timings of the code page 932 conversions: one text of 1 MB each way, and
// many short texts the size of a label, each way. Prints the best of five
// rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/cp932.h"

namespace {

using Clock = std::chrono::steady_clock;

// A line of the kind the program converts: place names, kana, digits, symbols.
const char kLine[] = "東京都千代田区丸の内一丁目 地番 123-4 ｶﾀｶﾅ 筆界点（境界標）№①Ⅱ髙﨑 survey 2024年\n";

template <typename Work>
double BestMilliseconds(Work work) {
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main() {
  std::string utf8;
  while (utf8.size() < 1'000'000) utf8 += kLine;
  std::string cp932 = velmaran::toolkit::Sjis(utf8);
  std::vector<std::string> labelsUtf8;
  std::vector<std::string> labelsCp932;
  for (int i = 0; i < 100'000; ++i) {
    labelsUtf8.push_back("千代田区丸の内" + std::to_string(i));
    labelsCp932.push_back(velmaran::toolkit::Sjis(labelsUtf8.back()));
  }

  size_t sink = 0;
  double toCp932 = BestMilliseconds([&] { sink += velmaran::toolkit::TryUtf8ToCp932(utf8)->size(); });
  double toUtf8 = BestMilliseconds([&] { sink += velmaran::toolkit::TryCp932ToUtf8(cp932)->size(); });
  double labelsToCp932 = BestMilliseconds([&] {
    for (const std::string& label : labelsUtf8) sink += velmaran::toolkit::TryUtf8ToCp932(label)->size();
  });
  double labelsToUtf8 = BestMilliseconds([&] {
    for (const std::string& label : labelsCp932) sink += velmaran::toolkit::TryCp932ToUtf8(label)->size();
  });
  std::printf("UTF-8 to code page 932, %zu bytes: %.2f ms\n", utf8.size(), toCp932);
  std::printf("code page 932 to UTF-8, %zu bytes: %.2f ms\n", cp932.size(), toUtf8);
  std::printf("UTF-8 to code page 932, %zu labels: %.2f ms\n", labelsUtf8.size(), labelsToCp932);
  std::printf("code page 932 to UTF-8, %zu labels: %.2f ms\n", labelsCp932.size(), labelsToUtf8);
  return sink == 0;
}
