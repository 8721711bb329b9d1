// Bytes sent to the terminal: a full redraw of the main menu against a one-cell change (the
// clock's update on row 1 must cost tens of bytes, not a screen).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "frame/main_menu.h"
#include "frame/startup.h"
#include "platform/fake/fake_platform.h"
#include "platform/host/terminal_renderer.h"

namespace {

using quillon::platform::FakePlatform;
using quillon::platform::TerminalRenderer;

long BytesWritten(FILE* out) {
  std::fflush(out);
  return std::ftell(out);
}

void Measure(benchmark::State& state, const char* term) {
  // The output is a file, not a terminal: ncurses takes the screen size from these.
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  FakePlatform fake;
  quillon::platform::SetCurrent(&fake);
  quillon::frame::InitialiseProgram();
  quillon::frame::DrawMainMenu();
  FILE* in = std::fopen("/dev/null", "r");
  double full = 0, cell = 0, none = 0;
  long iterations = 0;
  for (auto _ : state) {
    FILE* out = std::tmpfile();
    {
      TerminalRenderer renderer(out, in, term);
      long start = BytesWritten(out);
      renderer.Present(fake.Video(), false);
      long after_full = BytesWritten(out);
      fake.Video().At(75, 0).ch = static_cast<uint8_t>('0' + iterations % 10);  // a clock digit
      renderer.Present(fake.Video(), false);
      long after_cell = BytesWritten(out);
      renderer.Present(fake.Video(), false);
      long after_none = BytesWritten(out);
      full += static_cast<double>(after_full - start);
      cell += static_cast<double>(after_cell - after_full);
      none += static_cast<double>(after_none - after_cell);
    }
    std::fclose(out);
    ++iterations;
  }
  std::fclose(in);
  state.counters["full_redraw_bytes"] = full / static_cast<double>(iterations);
  state.counters["one_cell_bytes"] = cell / static_cast<double>(iterations);
  state.counters["no_change_bytes"] = none / static_cast<double>(iterations);
  state.counters["full_to_cell_ratio"] = cell > 0 ? full / cell : 0;
  quillon::platform::SetCurrent(nullptr);
}

void BM_MainMenuXterm256(benchmark::State& state) {
  Measure(state, "xterm-256color");
}
void BM_MainMenuScreen(benchmark::State& state) {
  Measure(state, "screen");
}
BENCHMARK(BM_MainMenuXterm256)->Iterations(20);
BENCHMARK(BM_MainMenuScreen)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
