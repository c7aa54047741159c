#pragma once
// The user's language as the system reports it (LC_ALL, LC_MESSAGES, LANG): the two-letter
// code in upper case ("DE" for "de_DE.UTF-8"), or empty for "C", "POSIX" and nothing set.

#include <string>

namespace engine {

std::string SystemLanguage();

}  // namespace engine
