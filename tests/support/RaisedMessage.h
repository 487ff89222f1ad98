#pragma once
// The message of the exception of type E that `action` raises, or
// "(nothing raised)". An exception of another type passes on and fails the
// test, so a check can also pin down the class of the error.
#include <exception>
#include <string>

template <class E = std::exception, class F>
std::string RaisedMessage(F&& action) {
  try {
    action();
  } catch (const E& e) {
    return e.what();
  }
  return "(nothing raised)";
}
