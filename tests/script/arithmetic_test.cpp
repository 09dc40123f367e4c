// Number expressions: precedence, groups, dropped characters, wrapping, division and the errors.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <variant>

#include "meridune/script/arithmetic.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/variables.h"
#include "tests/support/variables_fixture.h"

namespace meridune::test {
namespace {

// A type of its own keeps the variant's alternatives apart: int and std::int32_t are usually the
// same type, and std::get by type needs a unique one.
struct Error {
  int number;
};

class Arithmetic : public RunTest {
 protected:
  // The value, or the error shown (-1 when neither came).
  std::variant<std::int32_t, Error> Evaluate(std::string text) {
    std::int32_t value = 0;
    std::optional<int> stopped = ExitCodeOf([&] { value = EvaluateExpression(text); });
    if (!stopped) {
      // EvaluateExpression gives its result twice, as the return value and as decimal digits
      // written over text, and the two must agree.
      EXPECT_EQ(text, std::to_string(value));
      return value;
    }
    // The prefix is 11 characters long, so "Error Code 2113" yields 113. The first match is taken,
    // so callers clear console before each call; otherwise an earlier error would be read again.
    std::size_t code = console.find("Error Code ");
    if (code == std::string::npos) return Error{-1};
    return Error{std::stoi(console.substr(code + 11, 4)) - 2000};
  }
};

struct Row {
  const char* text;
  std::int32_t value;
};

// Operators of equal rank work from left to right, and division truncates toward zero. Dropped
// characters let their neighbours join: "3.5*2" is 35*2 and "2(3)" is 23. Results keep their low
// 32 bits, so 9999999999 becomes 9999999999 - 2 * 4294967296 = 1410065407.
TEST_F(Arithmetic, Values) {
  const Row rows[] = {
      {"2+3*4", 14}, {"2*3+4", 10}, {"7/2", 3}, {"-7/2", -3}, {"10-2*-3", 16}, {"10-0*5", 10},
      {"(2+3)*4", 20}, {"((2))", 2}, {"2(3)", 23}, {"5)", 5}, {"1,000+1", 1001}, {"3.5*2", 70},
      {"-5", -5}, {"+5", 5}, {"1-2-3", -4}, {"8/2/2", 2}, {"2*3/4", 1}, {"7/2*2", 6},
      {"-1-1", -2}, {"5--3", 8}, {"5+-3", 2}, {"-7/-2", 3}, {"( 12 + 8 ) / 5", 4},
      {"[X] + 1", 1}, {"(1+(2*(3+4)))*2", 30}, {"0", 0}, {"0000000007", 7},
      {"2147483647+1", INT32_MIN}, {"4294967295+0", -1}, {"2147483648", INT32_MIN},
      {"-2147483648/-1", INT32_MIN}, {"-2147483648*-1", INT32_MIN}, {"65536*65536", 0},
      {"46341*46341", -2147479015}, {"-2147483647-2", 2147483647}, {"9999999999*1", 1410065407},
  };
  for (const Row& row : rows) {
    console.clear();
    auto result = Evaluate(row.text);
    ASSERT_TRUE(std::holds_alternative<std::int32_t>(result)) << row.text << ": " << console;
    EXPECT_EQ(std::get<std::int32_t>(result), row.value) << row.text;
  }
}

struct ErrorRow {
  const char* text;
  int error;
};

// An operand may carry one sign: "5--3" is valid but "5---3" is not, and "-(-5)" fails because the
// group's value brings a second sign. Numbers stop at ten digits, leading zeros included, so
// eleven digits give 113 instead of wrapping. Division by zero has its own number, 234.
TEST_F(Arithmetic, Errors) {
  const ErrorRow rows[] = {
      {"5-", 113}, {"*5", 113}, {"++5", 113}, {"8/0", 234}, {"1+8/(2-2)", 234}, {"--5", 113},
      {"-(-5)", 113}, {"5---3", 113}, {"12345678901", 113}, {"1+12345678901", 113},
      {"-12345678901", 113}, {"(2+3", 113}, {")(", 113}, {"2)+(3", 113}, {"()", 113}, {"", 113},
      {"abc", 113}, {"-", 113}, {"5*/2", 113}, {"5/", 113},
  };
  for (const ErrorRow& row : rows) {
    console.clear();
    auto result = Evaluate(row.text);
    // The streamed std::get runs only when the assertion fails, and then the variant does hold a
    // number.
    ASSERT_TRUE(std::holds_alternative<Error>(result)) << row.text << " gave " << std::get<std::int32_t>(result);
    EXPECT_EQ(std::get<Error>(result).number, row.error) << row.text;
  }
}

// A conventional evaluator to compare with: recursive descent, each step wrapped to 32 bits,
// signs only on numbers. Empty when a division by zero comes up.
class Reference {
 public:
  // The text is kept by reference, so the string must outlive this object.
  explicit Reference(const std::string& text) : text_(text) {}
  std::optional<std::int64_t> Value() { return Sum(); }

 private:
  // Keeps the low 32 bits as a signed value: 2147483648 becomes INT32_MIN. Operands are wrapped
  // already, so their 64-bit product cannot overflow.
  static std::int64_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
  std::optional<std::int64_t> Sum() {
    std::optional<std::int64_t> v = Product();
    while (v && p_ < text_.size() && (text_[p_] == '+' || text_[p_] == '-')) {
      char op = text_[p_++];
      std::optional<std::int64_t> r = Product();
      if (!r) return r;
      v = Wrap(op == '+' ? *v + *r : *v - *r);
    }
    return v;
  }
  std::optional<std::int64_t> Product() {
    std::optional<std::int64_t> v = Factor();
    while (v && p_ < text_.size() && (text_[p_] == '*' || text_[p_] == '/')) {
      char op = text_[p_++];
      std::optional<std::int64_t> r = Factor();
      // INT32_MIN / -1 is worked out in 64 bits as 2147483648 and then wrapped to INT32_MIN; a
      // 32-bit division would overflow.
      if (!r || (op == '/' && *r == 0)) return std::nullopt;
      v = Wrap(op == '*' ? *v * *r : *v / *r);
    }
    return v;
  }
  std::optional<std::int64_t> Factor() {
    // Expects well-formed text: a missing operand would count as 0 and a missing ')' is not
    // noticed. RandomExpression produces neither.
    if (text_[p_] == '(') {
      ++p_;
      std::optional<std::int64_t> v = Sum();
      // After an empty Sum the position no longer matters, because the callers stop reading as
      // soon as they get an empty value.
      ++p_;  // ')'
      return v;
    }
    bool negative = text_[p_] == '-';
    if (negative) ++p_;
    std::int64_t v = 0;
    while (p_ < text_.size() && text_[p_] >= '0' && text_[p_] <= '9') v = v * 10 + (text_[p_++] - '0');
    return Wrap(negative ? -v : v);
  }
  const std::string& text_;
  std::size_t p_ = 0;
};

std::string RandomExpression(std::mt19937& random, int depth) {
  std::string text;
  const int terms = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < terms; ++i) {
    if (i > 0) text += "+-*/"[random() % 4];
    // Groups use up depth, which bounds the recursion: a start value of 3 allows three nested
    // levels.
    if (depth > 0 && random() % 4 == 0) {
      text += "(" + RandomExpression(random, depth - 1) + ")";
    } else {
      // A minus goes directly before a number and not before a group, since EvaluateExpression
      // refuses forms such as "-(-5)".
      if (random() % 4 == 0) text += '-';
      // Numbers have at most five digits, well under the ten-digit limit, and the small range
      // makes zero divisors turn up.
      text += std::to_string(random() % (random() % 2 ? 10 : 100000));
    }
  }
  return text;
}

TEST_F(Arithmetic, AgreesWithAConventionalEvaluator) {
  std::mt19937 random(1234);
  for (int i = 0; i < 2000; ++i) {
    std::string text = RandomExpression(random, 3);
    std::optional<std::int64_t> expected = Reference(text).Value();
    console.clear();
    auto result = Evaluate(text);
    // Generated text is well formed, so division by zero is the one error accepted here; a 113
    // would mean that valid input was refused.
    if (!expected) {
      ASSERT_TRUE(std::holds_alternative<Error>(result)) << text;
      EXPECT_EQ(std::get<Error>(result).number, 234) << text;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<std::int32_t>(result)) << text << ": " << console;
    EXPECT_EQ(std::get<std::int32_t>(result), *expected) << text;
  }
}

using ArithmeticInExpansion = VariablesTest;

// An expanded piece is worked out while arithmetic is on; variables are in place by then.
TEST_F(ArithmeticInExpansion, PiecesWithVariables) {
  ASSERT_EQ(Start({"Beep [Number1]"}), std::nullopt);
  SetVariableValue("[Number1]", "-5");
  ArithmeticGuard arithmetic;
  // The '|' separates two pieces that are worked out independently: (-5+1)*2 is -8 and -5*-5 is
  // 25.
  std::string text = "([Number1]+1)*2|[Number1]*[Number1]";
  EXPECT_EQ(Expand(text), std::nullopt) << console;
  EXPECT_EQ(text, "-8|25");
  text = "0-[Number1]";
  EXPECT_EQ(Expand(text), std::nullopt) << console;
  EXPECT_EQ(text, "5");
  text = "-[Number1]";  // "--5": a double sign is no expression
  EXPECT_EQ(Expand(text), 31);
  EXPECT_NE(console.find("Error Code 2113"), std::string::npos) << console;
}

}  // namespace
}  // namespace meridune::test
