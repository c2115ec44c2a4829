#include "run.h"

#include <filesystem>
#include <fstream>

#include "conversion_state.h"
#include "scanner.h"
#include "writer.h"

namespace foilsmith {

int Convert(std::istream& Infile, std::ostream& Outfile, std::ostream& Console,
            bool live_console) {
  ConversionState st;
  const BeamerOutput out{Outfile, Console, live_console};
  WriteHeader(Outfile);
  ScanParagraphs(Infile, st, out);
  WriteTrailer(st, Outfile);
  return st.frames;
}

std::string OutputName(std::string_view infilename) {
#ifdef _WIN32
  constexpr std::string_view kSeparators = "/\\";
#else
  constexpr std::string_view kSeparators = "/";
#endif
  const size_t component = infilename.find_last_of(kSeparators);
  const size_t dot = infilename.rfind('.');
  const bool dot_in_last_component =
      dot != std::string_view::npos && (component == std::string_view::npos || dot > component);
  std::string name(dot_in_last_component ? infilename.substr(0, dot) : infilename);
  name += "B.tex";
  return name;
}

int run(std::istream& console_in, std::ostream& console_out, const PauseFn& pause,
        bool live_console) {
  console_out << "\nEnter File Name: " << std::flush;
  std::string infilename = "test.rtf";
  std::string typed;
  if (console_in >> typed) infilename = typed;

  // Binary mode: line ends are handled by the scanner the same on every
  // platform. A name that opens but cannot be read (a directory) fails
  // here too, before any output file is touched.
  std::ifstream Infile(infilename, std::ios::binary);
  if (Infile.is_open()) Infile.peek();
  if (!Infile.is_open() || Infile.bad()) {
    console_out << "\nOpen Failed\n\n" << std::flush;
    pause("pause");
    return 1;
  }
  console_out << "\nFile Opened\n";

  const std::string outfilename = OutputName(infilename);
  // An output name that is a link to the input would empty the outline
  // while it is being read: such an output is left unopened, and so
  // reported as not written, like any output that cannot be created.
  std::error_code same_file_error;
  const bool output_is_input =
      std::filesystem::equivalent(infilename, outfilename, same_file_error);
  std::ofstream Outfile;
  if (!output_is_input) Outfile.open(outfilename, std::ios::binary | std::ios::trunc);
  const int frames = Convert(Infile, Outfile, console_out, live_console);
  Outfile.close();
  if (Outfile.fail()) {
    console_out << "\nWrite Failed: " << outfilename << "\n\n" << std::flush;
    pause("pause");
    return 1;
  }

  console_out << '\n'
              << frames << " slides converted to frames\n"
              << "Written to file: " << outfilename << '\n'
              << std::flush;
  pause("PAUSE");
  return 0;
}

}  // namespace foilsmith
