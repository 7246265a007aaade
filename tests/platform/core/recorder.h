/*
 * Hooks are recorded as "tag.Hook" lines, such as "a.Update", and components sharing one journal
 * give a single sequence across objects, which tests search, count or compare whole.
 */
#pragma once
// A component that writes each hook it receives into a shared journal, for ordering tests.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace Platform::Testing {

struct Journal {
  std::vector<std::string> lines;
  size_t IndexOf(const std::string& line) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return i;
    // A missing line gives the largest size_t, so it sorts after every real index in a less-than
    // check.
    return static_cast<size_t>(-1);
  }
  size_t Count(const std::string& line) const {
    size_t n = 0;
    for (auto& l : lines) n += l == line;
    return n;
  }
};

class Recorder : public Component {
 public:
  Recorder(Journal& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
  int updates = 0;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { ++updates; Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnEndOfFrame() override { Note("OnEndOfFrame"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { _journal.lines.push_back(_tag + "." + hook); }
  // Held by reference, so the journal must outlive the component, including its OnDestroy.
  Journal& _journal;
  std::string _tag;
};

}  // namespace Platform::Testing
