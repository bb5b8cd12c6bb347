// What the editor tells the journal that keeps the chart safe from a crash.
// The store level implements it; the editor holds one only where a folder
// is worked in (the window, the replay), never for scratch editors.
#pragma once

#include <string>

namespace kestra {

struct Editor;

class ChangeJournal {
 public:
  virtual ~ChangeJournal() = default;
  // Begins the journal of the chart as it stands in e; fresh marks a new
  // chart, which a crash leaves no question about. False when it cannot be
  // written.
  virtual bool start(Editor& e, bool fresh) = 0;
  // A clean end (QUIT): the next start asks nothing.
  virtual void end() = 0;
  // Before a key is read where the chart stands whole (the editor loop,
  // ERASE, MOVE): whatever changed since the last call is written down.
  virtual void beforeKey(Editor& e) = 0;
  // A page file was written whole with this page record.
  virtual void pageFileWritten(const std::string& fileName, const std::string& record) = 0;
  // A page file was left part-written; it is read as no page until written again.
  virtual void pageFileLost(const std::string& fileName) = 0;

  // A chart left by a crash is brought back without the question
  // (kestra --recover).
  bool recoverUnasked = false;
};

}  // namespace kestra
