// A locale whose decimal mark is a comma, for the tests that prove numbers never follow
// the locale: an installed one when the machine has one, else one made for the test with
// localedef from a numeric category alone (in a temporary directory named by LOCPATH).
// The C library's LC_NUMERIC and the C++ global locale's number punctuation are set; the
// destructor puts back "C" and the classic locale.
//
//   DecimalCommaLocale comma;
//   DECIMAL_COMMA_LOCALE_SET(comma);  // skips only without localedef; fails when it fails
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

class DecimalCommaLocale {
 public:
  enum Result { SET, NO_LOCALEDEF, FAILED };

  DecimalCommaLocale() = default;
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
  ~DecimalCommaLocale() {
    numeric("C");
    std::locale::global(std::locale::classic());
    if (!dir_.empty()) {
      unsetenv("LOCPATH");
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }

  Result set() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
      if (numeric(name) && comma()) return done();
    numeric("C");
    if (std::system("command -v localedef >/dev/null 2>&1") != 0) return NO_LOCALEDEF;
    char tmpl[] = "/tmp/comma_locale.XXXXXX";
    if (!mkdtemp(tmpl)) return failed("cannot make a directory for the locale");
    dir_ = tmpl;
    const std::string source = dir_ + "/comma.src";
    std::FILE* f = std::fopen(source.c_str(), "w");
    if (!f) return failed("cannot write " + source);
    std::fputs(
        "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n", f);
    std::fclose(f);
    // localedef reports the categories the source leaves out with a nonzero status: the
    // locale it made is judged by whether it can be set.
    const std::string command =
        "localedef -c -i " + source + " -f UTF-8 " + dir_ + "/xx_XX.UTF-8 >/dev/null 2>&1";
    [[maybe_unused]] const int status = std::system(command.c_str());
    setenv("LOCPATH", dir_.c_str(), 1);
    if (!numeric("xx_XX.UTF-8") || !comma())
      return failed("localedef made no usable decimal-comma locale");
    return done();
  }
  const std::string& error() const { return error_; }

 private:
  // The C++ side: the classic locale with a comma for its decimal point.
  struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };

  // The C library keeps what it loads for a locale for the life of the process.
  static bool numeric(const char* name) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    const bool ok = std::setlocale(LC_NUMERIC, name) != nullptr;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    return ok;
  }
  static bool comma() {
    return std::localeconv()->decimal_point[0] == ',';
  }
  Result done() {
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    return SET;
  }
  Result failed(std::string why) {
    numeric("C");
    error_ = std::move(why);
    return FAILED;
  }

  std::string dir_;
  std::string error_;
};

// Sets the locale in a test body or SetUp: skips the test only when the machine has no
// such locale and no localedef to make one; fails when localedef cannot make it.
#define DECIMAL_COMMA_LOCALE_SET(locale)                                      \
  do {                                                                        \
    const DecimalCommaLocale::Result result_ = (locale).set();                \
    if (result_ == DecimalCommaLocale::NO_LOCALEDEF)                          \
      GTEST_SKIP() << "no decimal-comma locale and no localedef to make one"; \
    ASSERT_EQ(result_, DecimalCommaLocale::SET) << (locale).error();          \
  } while (0)
