/*
 * Turns the text of a key script into a list of items for a replay: single keys, type-ahead
 * groups, delayed keys and screenshots. lex first cuts the whole text into tokens with their line
 * numbers, then Parser walks them once and builds the items. Key names, with modifiers in front,
 * are resolved by readKeyToken, which parseKeyToken also offers for one token alone. The first
 * error ends the work, and a script with an error carries no items, so a caller never gets half a
 * script.
 */
#include "frontends/headless/script.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/pc_keys.h"

namespace kestra {
namespace {

struct Token {
  enum class Kind { Word, Text, Open, Close };
  Kind kind = Kind::Word;
  std::string value;
  int line = 1;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
// Words end at these without a space, so F1{a} gives four tokens. In a script a key such as # or {
// therefore has to be written as quoted text.
bool endsWord(char c) { return isSpace(c) || c == '{' || c == '}' || c == '"' || c == '#'; }

// A token as it may be shown in a message: printable, and not too long.
std::string shown(std::string_view s) {
  std::string out = "'";
  for (size_t i = 0; i < s.size() && i < 40; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    out += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
  }
  if (s.size() > 40) out += "...";
  return out + "'";
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Splits the text into tokens; on an error returns it and stops.
std::optional<ScriptError> lex(std::string_view text, std::vector<Token>& tokens) {
  int line = 1;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // Tested before the other blanks, since only this branch counts lines; the comment branch
    // stops at the newline so that it is counted here too.
    if (c == '\n') {
      ++line;
      ++i;
    } else if (isSpace(c)) {
      ++i;
    } else if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '{' || c == '}') {
      tokens.push_back({c == '{' ? Token::Kind::Open : Token::Kind::Close, std::string(1, c), line});
      ++i;
    } else if (c == '"') {
      Token t{Token::Kind::Text, {}, line};
      ++i;
      for (;;) {
        // Text must end on the line it began, so a forgotten quote is reported there and does not
        // swallow the rest of the script.
        if (i >= text.size() || text[i] == '\n') return ScriptError{t.line, "text is never closed with '\"'"};
        char d = text[i++];
        if (d == '"') break;
        if (d == '\\') {
          if (i >= text.size() || (text[i] != '"' && text[i] != '\\'))
            return ScriptError{line, "unknown escape in text (only \\\" and \\\\ are known)"};
          d = text[i++];
        }
        const auto u = static_cast<unsigned char>(d);
        if (u < 32 || u > 126)
          return ScriptError{line, "text holds a character no US keyboard types (code " + std::to_string(u) + ")"};
        t.value += d;
      }
      tokens.push_back(std::move(t));
    } else {
      const size_t start = i;
      while (i < text.size() && !endsWord(text[i])) ++i;
      tokens.push_back({Token::Kind::Word, std::string(text.substr(start, i - start)), line});
    }
  }
  return std::nullopt;
}

// Names are in lower case because readKeyToken lowers the token before comparing. The array size
// must match the entries: a larger one would add empty names.
constexpr std::array<std::pair<std::string_view, PcKey>, 29> kNamedKeys{{
    {"esc", PcKey::Esc},       {"enter", PcKey::Enter},   {"tab", PcKey::Tab},
    {"backspace", PcKey::Backspace}, {"space", PcKey::Space}, {"ins", PcKey::Ins},
    {"del", PcKey::Del},       {"home", PcKey::Home},     {"end", PcKey::End},
    {"pgup", PcKey::PgUp},     {"pgdn", PcKey::PgDn},     {"up", PcKey::Up},
    {"down", PcKey::Down},     {"left", PcKey::Left},     {"right", PcKey::Right},
    {"kp5", PcKey::KP5},       {"kp*", PcKey::KPStar},    {"kp-", PcKey::KPMinus},
    {"kp+", PcKey::KPPlus},    {"f1", PcKey::F1},         {"f2", PcKey::F2},
    {"f3", PcKey::F3},         {"f4", PcKey::F4},         {"f5", PcKey::F5},
    {"f6", PcKey::F6},         {"f7", PcKey::F7},         {"f8", PcKey::F8},
    {"f9", PcKey::F9},         {"f10", PcKey::F10},
}};

// A key token as a key, or the reason it is none.
std::pair<std::optional<ScriptKey>, std::string> readKeyToken(std::string_view token) {
  Mods mods;
  std::string_view rest = token;
  for (;;) {
    // Seven characters cover the longest prefix, rshift+. Each turn removes one prefix, in
    // whatever order they come: Ctrl+Shift+F1 goes to Shift+F1 and then F1.
    const std::string low = lower(rest.substr(0, 7));
    size_t cut = 0;
    if (low.starts_with("shift+")) {
      mods.leftShift = true;
      cut = 6;
    } else if (low.starts_with("rshift+")) {
      mods.rightShift = true;
      cut = 7;
    } else if (low.starts_with("ctrl+")) {
      mods.ctrl = true;
      cut = 5;
    } else if (low.starts_with("alt+")) {
      mods.alt = true;
      cut = 4;
    }
    // A prefix with nothing behind it is left in place, so Ctrl+ alone ends as an unknown key,
    // while Ctrl++ leaves + as the key.
    if (cut == 0 || cut == rest.size()) break;
    rest.remove_prefix(cut);
  }
  std::optional<RawKey> raw;
  int shift = shiftBitsOf(mods);
  bool known = false;
  if (rest.size() == 1) {
    const auto u = static_cast<unsigned char>(rest[0]);
    if (u > 32 && u < 127) {
      known = true;
      raw = pcCharKeyFor(rest[0], mods);
      // With Ctrl or Alt a letter names its key whatever its case ("Ctrl+Z"
      // is not Ctrl+Shift+Z); a bare capital carries Shift.
      const bool letter = std::isalpha(u) != 0;
      // A gets shift 2, as in charKey, while Ctrl+A keeps just the bits of its modifiers.
      if (!mods.shift() && pcCharNeedsShift(rest[0]) && !(letter && (mods.ctrl || mods.alt))) shift = 2;
    }
  } else {
    const std::string low = lower(rest);
    for (const auto& [name, key] : kNamedKeys) {
      if (low != name) continue;
      known = true;
      raw = pcKeyFor(key, mods);
      break;
    }
  }
  // known and raw tell two refusals apart: a token that names no key, and a real key that yields
  // nothing with these modifiers.
  if (!known) return {std::nullopt, "unknown key " + shown(token)};
  if (!raw) return {std::nullopt, shown(token) + " gives no key on a PC keyboard"};
  return {ScriptKey{*raw, shift}, {}};
}

ScriptKey charKey(char c) {
  // Every character lexing lets through is on the US keyboard.
  return ScriptKey{*pcCharKeyFor(c, Mods{}), pcCharNeedsShift(c) ? 2 : 0};
}

bool isWord(const Token& t, std::string_view w) { return t.kind == Token::Kind::Word && lower(t.value) == w; }

// The methods take tokens by moving pos_ forward and report trouble through fail, after which run
// takes no further item. tokens_ is not changed once parsing begins, so references into it stay
// valid.
class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  Script run() {
    Script script;
    while (pos_ < tokens_.size() && !error_) item(script.items);
    if (error_) {
      script.items.clear();
      script.error = error_;
    }
    return script;
  }

 private:
  void fail(int line, std::string message) {
    if (!error_) error_ = ScriptError{line, std::move(message)};
  }
  // The line of the last token, for "missing ..." at the end of the text.
  int lastLine() const { return tokens_.empty() ? 1 : tokens_.back().line; }

  std::optional<ScriptKey> key(const Token& t) {
    auto [k, why] = readKeyToken(t.value);
    if (!k) fail(t.line, why);
    return k;
  }

  void item(std::vector<ScriptItem>& items) {
    const Token& t = tokens_[pos_++];
    switch (t.kind) {
      case Token::Kind::Close:
        fail(t.line, "'}' without '{'");
        return;
      case Token::Kind::Text:
        // "ab" becomes two separate Key items with one key each, and "" adds none.
        for (char c : t.value) items.push_back({ScriptItem::Kind::Key, {charKey(c)}, 0, {}, t.line});
        return;
      case Token::Kind::Open:
        typeAhead(t, items);
        return;
      case Token::Kind::Word:
        break;
    }
    if (isWord(t, "after")) {
      after(t, items);
    } else if (isWord(t, "shot")) {
      shot(t, items);
    } else if (auto k = key(t)) {
      items.push_back({ScriptItem::Kind::Key, {*k}, 0, {}, t.line});
    }
  }

  // Gathers the keys up to '}' into one item, which is added only once the group is complete;
  // {"ab" F1} gives one item with three keys.
  void typeAhead(const Token& open, std::vector<ScriptItem>& items) {
    ScriptItem group{ScriptItem::Kind::TypeAhead, {}, 0, {}, open.line};
    for (;;) {
      if (pos_ >= tokens_.size()) return fail(open.line, "'{' is never closed with '}'");
      const Token& t = tokens_[pos_++];
      if (t.kind == Token::Kind::Close) break;
      if (t.kind == Token::Kind::Open) return fail(t.line, "'{' inside braces");
      if (t.kind == Token::Kind::Text) {
        for (char c : t.value) group.keys.push_back(charKey(c));
        continue;
      }
      if (isWord(t, "after") || isWord(t, "shot"))
        return fail(t.line, shown(t.value) + " cannot stand inside braces");
      auto k = key(t);
      if (!k) return;
      group.keys.push_back(*k);
    }
    if (group.keys.empty()) return fail(open.line, "no keys between '{' and '}'");
    items.push_back(std::move(group));
  }

  void after(const Token& kw, std::vector<ScriptItem>& items) {
    if (pos_ >= tokens_.size() || tokens_[pos_].kind != Token::Kind::Word)
      return fail(kw.line, "'after' needs a count of keyboard polls");
    const Token& n = tokens_[pos_];
    int64_t count = 0;
    // 120 is built as 1, 12, 120. The limit is tested after each digit, so an overlong number
    // stops at once and count does not run on towards overflow.
    for (char c : n.value) {
      if (c < '0' || c > '9') return fail(n.line, "'after' needs a count of keyboard polls, not " + shown(n.value));
      count = count * 10 + (c - '0');
      if (count > kMaxAfterPolls)
        return fail(n.line, "count " + shown(n.value) + " is too large (at most " + std::to_string(kMaxAfterPolls) + ")");
    }
    ++pos_;
    // Only a word for a key may follow: quoted text, braces and another after or shot are refused.
    // At the end of the script the message takes the last token's line.
    if (pos_ >= tokens_.size() || tokens_[pos_].kind != Token::Kind::Word || isWord(tokens_[pos_], "after") ||
        isWord(tokens_[pos_], "shot"))
      return fail(pos_ < tokens_.size() ? tokens_[pos_].line : lastLine(), "'after N' needs one key");
    const Token& k = tokens_[pos_++];
    if (auto key = this->key(k)) items.push_back({ScriptItem::Kind::After, {*key}, count, {}, kw.line});
  }

  void shot(const Token& kw, std::vector<ScriptItem>& items) {
    if (pos_ >= tokens_.size() || tokens_[pos_].kind != Token::Kind::Word)
      return fail(kw.line, "'shot' needs a name");
    // Key and command words are fine as names, so shot after takes a picture called after.
    const Token& n = tokens_[pos_++];
    if (!isPlainShotName(n.value))
      return fail(n.line, "shot name " + shown(n.value) +
                              " must be a plain file name (letters, digits, '_', '-', '.'; not starting with '.')");
    items.push_back({ScriptItem::Kind::Shot, {}, 0, n.value, kw.line});
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  std::optional<ScriptError> error_;
};

}  // namespace

bool isPlainShotName(std::string_view name) {
  // With '/' refused and no leading dot, a name cannot lead out of the folder it is joined to; 100
  // characters pass, 101 do not.
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// The reason for a refusal is dropped. The token does not pass through lex, so its rules on
// blanks, braces and quotes do not apply here.
std::optional<ScriptKey> parseKeyToken(std::string_view token) { return readKeyToken(token).first; }

Script parseScript(std::string_view text) {
  std::vector<Token> tokens;
  if (auto error = lex(text, tokens)) return Script{{}, error};
  return Parser(std::move(tokens)).run();
}

}  // namespace kestra
