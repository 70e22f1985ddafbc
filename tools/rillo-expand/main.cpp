// rillo-expand: shows what a macro of the table produces, without rustc.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

#include "diag/macro_panic.h"
#include "diagnostics.h"
#include "file_mode.h"
#include "lib/macro_table.h"
#include "run.h"
#include "sources.h"
#include "token_dump.h"
#include "tokens/print.h"

namespace {

using namespace rillo;
using namespace rillo::expand;

// Runs rillo macros over Rust source and reports the result as printed tokens, diagnostics and an
// exit status. rillo_expand_main parses the options, checks the macro name, reads the whole input
// into memory, then hands it to run_one_macro or, with no macro named, to run_file. Both lex
// through a Sources object of their own, which has to outlive the output because diagnostics and
// token dumps look spans up in it. Expansions go to standard output and errors to standard error,
// and the functions pass the exit status back as their return value.
constexpr int EXIT_COMPILE_ERROR = 1;
constexpr int EXIT_LEX_ERROR = 2;
constexpr int EXIT_PANIC = 3;
constexpr int EXIT_USAGE = 4;

constexpr const char* USAGE = "usage: rillo-expand [--tokens] [--macro NAME [--args TEXT]] [FILE|-]\n";

// The raw string opens with a line break, which leaves a blank line between USAGE and this text
// when --help prints both.
constexpr const char* HELP = R"(
Runs rillo's macros on Rust source and prints what they produce, as Rust
source on one line or, with --tokens, token by token. FILE defaults to
standard input, except on a terminal, where rillo-expand shows its usage
line instead of waiting for input (`-` reads a terminal too).

  --macro NAME  run the macro NAME of the macro table on the whole input: for
                an attribute macro the input is the annotated item without the
                attribute, for a function-like macro the macro's input
  --args TEXT   the tokens between the attribute's parentheses (attribute
                macros only; none when absent)
  --tokens      print the output one token tree per line:
                  ident TEXT SPAN            (a raw identifier with its r#)
                  punct CHAR joint|alone SPAN
                  literal TEXT SPAN
                  group ()|[]|{}|none SPAN   (the span over the whole group)
                a group's contents follow it, indented two spaces deeper; SPAN
                is LINE:COL-LINE:COL (1-based, the end exclusive) or call_site
  --help        show this text
  --version     show rillo-expand's version

Without --macro, every item of FILE (at the top level or in an inline module)
carrying #[rillo::NAME] or #[rillo::NAME(...)] (NAME an attribute macro) is
expanded in place, the rest of the file left as written; the attribute is the
call site of its expansion.

A compile error in the output (::core::compile_error!{"..."}) is also shown on
standard error as rustc shows it.

Exit status: 0 success; 1 the output carries a compile error; 2 the input does
not lex; 3 the macro panicked; 4 bad usage or an unreadable file.

Examples:
  rillo-expand --macro main --args 'flavor = "current_thread"' main.rs
  echo 'async fn f() {}' | rillo-expand --tokens --macro test_fail
  echo '(_ _)' | rillo-expand --macro select_priv_declare_output_enum -
      (the helper of select!: one token tree a branch, so `_ _` is two
      branches; a comma is a tree too, and `(a, b)` three)
  rillo-expand src/main.rs
  rillo-expand --tokens tests/it.rs
)";

// An empty `macro` selects whole-file mode. The has_ flags record what the values alone can't
// show: `--args ''` differs from no --args, and an explicit `-` from the default one, which
// matters when standard input is a terminal.
struct Options {
  bool tokens = false;
  bool has_args = false;
  bool has_file = false;
  std::string macro;
  std::string args;
  std::string file = "-";
};

int usage_error(const std::string& message) {
  std::cerr << "rillo-expand: " << message << "\n(rillo-expand --help shows the usage)\n";
  return EXIT_USAGE;
}

// Parses the command line into `options`; a non-negative result is the exit
// status to stop with.
int parse_options(int argc, char** argv, const char* version, Options& options) {
  // Options are handled from left to right and the first one that stops the run wins, so `--help`
  // after an unknown option is never reached.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Accepts both `--name=VALUE` and `--name VALUE`. For `--args=a=b` the prefix is 7 characters
    // long, so the value is `a=b`. The second form advances the loop's own `i`, so the value isn't
    // parsed again as an option, and it takes the next argument even if that starts with a dash.
    auto value = [&](const std::string& name, std::string& out) {
      if (arg.rfind(name + "=", 0) == 0) {
        out = arg.substr(name.size() + 1);
        return true;
      }
      if (arg == name && i + 1 < argc) {
        out = argv[++i];
        return true;
      }
      return false;
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << USAGE << HELP;
      return 0;
    }
    if (arg == "--version" || arg == "-V") {
      std::cout << "rillo-expand " << version << '\n';
      return 0;
    }
    if (arg == "--tokens") {
      options.tokens = true;
    } else if (value("--macro", options.macro)) {
    } else if (value("--args", options.args)) {
      options.has_args = true;
    } else if (arg == "--macro" || arg == "--args") {
      // Reached only when the option is the last argument, since `value` has already taken every
      // other case.
      return usage_error(arg + " needs a value");
    } else if ((arg.size() > 1 && arg[0] == '-') || options.has_file) {
      // The size test lets a lone `-` through as a file name, meaning standard input.
      return usage_error(options.has_file ? "more than one input file" : "unknown option " + arg);
    } else {
      options.file = arg;
      options.has_file = true;
    }
  }
  // Checked after the loop so that --args may come before --macro.
  if (options.has_args && options.macro.empty()) return usage_error("--args needs --macro");
  return -1;
}

// The input's text, or the system's reason why it could not be read.
std::optional<std::string> read_input(const std::string& file, std::string& text) {
  if (file == "-") {
    std::ostringstream buffer;
    buffer << std::cin.rdbuf();
    text = buffer.str();
    return std::nullopt;
  }
  // Cleared so that the ferror branch below can't report a stale error from an earlier call.
  errno = 0;
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return std::strerror(errno);
  char chunk[1 << 16];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) text.append(chunk, n);
  // Reading a directory, for one, fails only here.
  std::optional<std::string> failure;
  // Taken before fclose, which may change errno. EIO stands in when the failed read left errno at
  // zero, as strerror(0) would describe no error.
  if (std::ferror(in)) failure = std::strerror(errno != 0 ? errno : EIO);
  std::fclose(in);
  return failure;
}

int lex_error(const MacroError& error, const Sources& sources) {
  std::cerr << render_error(error.message(), error.start(), error.end(), sources, CallSite{nullptr, {}, "?"});
  return EXIT_LEX_ERROR;
}

void print(const TokenStream& output, const Sources& sources, bool tokens) {
  if (tokens) {
    std::cout << dump_tokens(output, sources.map());
  } else {
    std::cout << to_string(output) << '\n';
  }
}

// Relies on the caller having found options.macro in the table, because `decl` is used without a
// null check.
int run_one_macro(const Options& options, const std::string& name, std::string text) {
  const MacroDecl* decl = find_macro(options.macro);
  if (options.has_args && decl->kind != MacroKind::AttributeMacro) {
    return usage_error("--args is for attribute macros; `" + options.macro + "` is function-like");
  }
  Sources sources;
  // Without --args this lexes an empty text. Arguments and input share one Sources, so an error
  // whose span lies in either can be shown with its own line.
  auto args = sources.lex("<args>", options.args);
  if (!args) return lex_error(args.error(), sources);
  auto input = sources.lex(name, std::move(text));
  if (!input) return lex_error(input.error(), sources);
  TokenStream output = run_macro(*decl, std::move(*args), std::move(*input));
  print(output, sources, options.tokens);
  std::string attribute = decl->kind == MacroKind::AttributeMacro ? "#[rillo::" + options.macro + "]"
                                                                  : "rillo::" + options.macro + "!";
  // With --macro no attribute or call is written in the source, so a description takes the place
  // of a position for errors that fall on the call site.
  CallSite call_site{nullptr, {}, "the call site of " + attribute + " (no source position with --macro)"};
  int status = 0;
  // The output is already printed by now; a compile error in it only adds a diagnostic and turns
  // the status to 1.
  for (const CompileError& error : find_compile_errors(output)) {
    std::cerr << render_error(error.message, error.start, error.end, sources, call_site);
    status = EXIT_COMPILE_ERROR;
  }
  return status;
}

int run_file(const Options& options, const std::string& name, std::string text) {
  Sources sources;
  auto tokens = sources.lex(name, std::move(text));
  if (!tokens) return lex_error(tokens.error(), sources);
  // sources.last() is the file just lexed, as nothing else has gone into this Sources.
  FileExpansion expansion = expand_file(*tokens, sources.last(), sources);
  if (options.tokens) {
    print(expansion.tokens, sources, true);
  } else {
    // No line break is added here, unlike in print, because this text keeps the file's own layout.
    std::cout << expansion.text;
  }
  std::cerr << expansion.diagnostics;
  return expansion.errors > 0 ? EXIT_COMPILE_ERROR : 0;
}

}  // namespace

int rillo_expand_main(int argc, char** argv, const char* version) {
  Options options;
  // Zero also stops the run, as after --help; only -1 means carry on.
  if (int status = parse_options(argc, argv, version, options); status >= 0) return status;
  // Done before any input is read, so a misspelt name fails at once and run_one_macro can count on
  // a match.
  if (!options.macro.empty() && find_macro(options.macro) == nullptr) {
    std::string known;
    for (const MacroDecl& d : macro_table()) known += (known.empty() ? "" : ", ") + std::string(d.name);
    return usage_error("no macro named `" + options.macro + "` (the table has " + known + ")");
  }
  // No file, and standard input is a terminal: nothing is piped in, so say
  // how to use the tool instead of waiting for typed input.
  if (!options.has_file && isatty(STDIN_FILENO) == 1) {
    std::cerr << USAGE
              << "no input: give a FILE, or - to type the source on the terminal (end it with Ctrl-D)\n"
                 "(rillo-expand --help shows the options)\n";
    return EXIT_USAGE;
  }
  std::string text;
  if (auto failure = read_input(options.file, text)) return usage_error("cannot read " + options.file + ": " + *failure);
  std::string name = options.file == "-" ? "<stdin>" : options.file;
  try {
    return options.macro.empty() ? run_file(options, name, std::move(text))
                                 : run_one_macro(options, name, std::move(text));
  } catch (const MacroPanicked& panic) {
    std::cout.flush();
    std::cerr << "error: proc macro panicked\n  = help: message: " << panic.what() << '\n';
    return EXIT_PANIC;
  } catch (const std::exception& failure) {
    std::cerr << "rillo-expand: internal error: " << failure.what() << '\n';
    return EXIT_USAGE;
  }
}
