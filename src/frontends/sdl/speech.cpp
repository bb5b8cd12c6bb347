#include "frontends/sdl/speech.h"

#include <libspeechd.h>

#include <cstdlib>

namespace kestra {

struct Speech::Connection {
  SPDConnection* spd;
};

Speech::~Speech() {
  if (!connection_) return;
  spd_close(connection_->spd);
  delete connection_;
}

bool Speech::open(std::string& why) {
  char* error = nullptr;
  // The user's own service is started when it is not running; one at an
  // address given is someone else's to start.
  const int autospawn = std::getenv("SPEECHD_ADDRESS") ? 0 : 1;
  if (SPDConnection* spd = spd_open2("kestra", "main", nullptr, SPD_MODE_SINGLE, nullptr, autospawn, &error)) {
    connection_ = new Connection{spd};
    return true;
  }
  why = error && *error ? error : "no answer";
  std::free(error);
  for (char& c : why)
    if (c == '\n') c = ' ';
  while (!why.empty() && why.back() == ' ') why.pop_back();
  return false;
}

void Speech::say(const std::string& text) {
  if (connection_ && !text.empty()) spd_say(connection_->spd, SPD_TEXT, text.c_str());
}

}  // namespace kestra
