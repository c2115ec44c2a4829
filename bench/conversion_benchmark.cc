// Whole conversions of every input shape at 1, 4 and 16 MB, in memory.
// Bytes processed are the input's, so a cost that grows faster than the
// input shows as falling throughput; bench/shape_table.py turns the JSON
// output into time per byte per shape and size.
#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <istream>
#include <ostream>
#include <streambuf>
#include <string>

#include "outline_shapes.h"
#include "convert/run.h"

namespace foilsmith::bench {
namespace {

constexpr size_t kMiB = size_t{1} << 20;
constexpr int kSizesMiB[] = {1, 4, 16};

// Reads a string in place, without the copy a string stream makes.
class MemoryInput : public std::streambuf {
 public:
  explicit MemoryInput(std::string& bytes) {
    setg(bytes.data(), bytes.data(), bytes.data() + bytes.size());
  }
};

// Counts what is written and keeps none of it, so the output costs the
// stream's formatting and buffering but no memory growth.
class CountingSink : public std::streambuf {
 public:
  CountingSink() { setp(buffer_, buffer_ + sizeof buffer_); }
  size_t count() const { return count_ + static_cast<size_t>(pptr() - pbase()); }

 protected:
  int_type overflow(int_type c) override {
    count_ += static_cast<size_t>(pptr() - pbase());
    setp(buffer_, buffer_ + sizeof buffer_);
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

 private:
  char buffer_[1 << 16];
  size_t count_ = 0;
};

// The input of the benchmark that ran last; every size of a shape is made
// once, not once per repetition.
std::string& InputFor(const Shape& shape, size_t bytes) {
  static std::string cached_name;
  static size_t cached_bytes = 0;
  static std::string cached;
  if (cached_name != shape.name || cached_bytes != bytes) {
    cached = std::string();
    cached = shape.make(bytes);
    cached_name = std::string(shape.name);
    cached_bytes = bytes;
  }
  return cached;
}

void BM_Convert(benchmark::State& state, const Shape& shape, size_t bytes) {
  std::string& input = InputFor(shape, bytes);
  size_t written = 0;
  for (auto _ : state) {
    MemoryInput in_buf(input);
    std::istream in(&in_buf);
    CountingSink out_buf;
    CountingSink console_buf;
    std::ostream out(&out_buf);
    std::ostream console(&console_buf);
    benchmark::DoNotOptimize(Convert(in, out, console).frames);
    written = out_buf.count();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.counters["input_bytes"] = static_cast<double>(input.size());
  state.counters["output_bytes"] = static_cast<double>(written);
}

}  // namespace
}  // namespace foilsmith::bench

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // A run of the program gets every large buffer fresh from the system,
  // whatever the input's size. Left to itself, glibc would recycle freed
  // blocks of up to 32 MB between the repetitions here and hand out fresh
  // pages only above that, so the 16 MB inputs alone would pay for them.
  // A fixed threshold keeps every size on the same footing as a real run.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  using foilsmith::bench::kShapes;
  for (size_t s = 0; s < foilsmith::bench::kShapeCount; ++s) {
    for (int mib : foilsmith::bench::kSizesMiB) {
      const std::string name =
          "Convert/" + std::string(kShapes[s].name) + "/" + std::to_string(mib) + "MB";
      benchmark::RegisterBenchmark(name.c_str(), foilsmith::bench::BM_Convert,
                                   kShapes[s], mib * foilsmith::bench::kMiB)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
