// The one way the compiler and the interpreter reach the language module's messages.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

// The first line of message n with %1 to %9 filled from args.
std::string MessageText(int n, std::initializer_list<std::string_view> args = {});

// Every line of message n, filled the same way.
std::vector<std::string> MessageTextLines(int n, std::initializer_list<std::string_view> args = {});

}  // namespace meridune
