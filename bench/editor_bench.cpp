// Time per keystroke in the editor: typing (and rubbing out) in the middle of a paragraph of a
// 5,000-line text, compared with the start of a 50-line text. The keys go through the whole edit
// loop on the fake platform, window drawing included.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "platform/fake/fake_platform.h"
#include "platform/keys.h"
#include "settings/config_record.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace {

using namespace quillon;

constexpr int kWidth = 70;
constexpr int kParagraphLines = 6;

// Paragraphs of words filled up to the width, as the editor itself would have left them.
void BuildText(editor::EditorText& text, int lineCount) {
  text.lines.clear();
  const char* words[] = {"quill ", "orvia ", "guild ", "letters ", "a ", "library ", "topic "};
  for (int i = 0, w = 0; i < lineCount; ++i) {
    std::string line;
    while (static_cast<int>(line.size() + std::string(words[w % 7]).size()) <= kWidth) {
      line += words[w++ % 7];
    }
    text.lines.push_back(editor::TextLine{i % kParagraphLines == 0, line});
  }
  text.Home();
}

void TypeInText(benchmark::State& state, int lineCount, int cursorLine) {
  platform::FakePlatform fake;
  platform::SetCurrent(&fake);
  ui::InitialiseScreen();
  ui::Initialise();
  editor::InitialiseEditor();
  settings::Config.DefaultInsert = true;
  editor::EditorText text;
  BuildText(text, lineCount);
  for (int i = 0; i < cursorLine; ++i) ++text.currentLine;
  text.topLine = text.currentLine;
  text.column = 10;
  editor::SetEditWindow(text, 3, 2, 22, 2 + kWidth, 0x07);

  const std::string typed = "abc ";
  for (auto _ : state) {
    fake.TypeText(typed);
    for (size_t i = 0; i < typed.size(); ++i) {
      fake.PressKey(platform::MakeKeyWord(platform::scan::kBackspace, 8));
    }
    fake.PressKey(platform::MakeKeyWord(platform::scan::kEsc, 27));
    editor::Edit(text, editor::MakeKeySet({27}), {});
  }
  const double keys = static_cast<double>(state.iterations() * typed.size() * 2);
  state.counters["per_key"] =
      benchmark::Counter(keys, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  platform::SetCurrent(nullptr);
}

void BM_KeystrokeMiddleOf5000Lines(benchmark::State& state) {
  TypeInText(state, 5000, 2500 + kParagraphLines / 2);
}
void BM_KeystrokeStartOf50Lines(benchmark::State& state) {
  TypeInText(state, 50, 0);
}

BENCHMARK(BM_KeystrokeMiddleOf5000Lines);
BENCHMARK(BM_KeystrokeStartOf50Lines);

}  // namespace

BENCHMARK_MAIN();
