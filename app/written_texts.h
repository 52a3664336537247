// The bytes last written into each control, kept beside the text the control was given for them,
// so that reading a control that still shows that text gives back those very bytes, also where
// they are not valid GB18030 and the conversion to the toolkit's Unicode could not carry them
// both ways. Each front end keeps one, with its own control handle and Unicode string types, and
// reads and writes its controls' texts through it.
#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "text/text.h"
#include "app/control_id.h"

namespace kelo {

// What a front end gives `read` and `write` for its controls:
//   Handle find(ControlId) const;                 a false handle when no open window has it
//   Shown shown(Handle) const;                    what the control shows now
//   Shown toShown(std::string_view bytes) const;  what a control given the bytes shows
//   Text toText(const Shown&) const;              shown text back to bytes
//   void show(Handle, const Shown&) const;        gives the control a text
template <typename Handle, typename Shown>
class WrittenTexts {
 public:
  // A control's text: the bytes last written into it while it still shows what it was given
  // for them, else what it shows, converted; empty when no open window has the control.
  template <typename Controls>
  Text read(const Controls& controls, ControlId id) const {
    const auto control = controls.find(id);
    if (!control) return {};
    const Shown shown = controls.shown(control);
    if (std::optional<Text> bytes = recall(id, control, shown)) return *std::move(bytes);
    return controls.toText(shown);
  }

  // Writes the bytes into the control (nothing when no open window has it) and remembers them.
  template <typename Controls>
  void write(const Controls& controls, ControlId id, std::string_view bytes) {
    const auto control = controls.find(id);
    if (!control) return;
    const Shown given = controls.toShown(bytes);
    controls.show(control, given);
    wrote(id, control, bytes, given, controls.shown(control));
  }

  // After writing `bytes` into a control as `given`: remembered only while the control holds
  // all of it (an edit box may keep less than it was given).
  template <typename Control>
  void wrote(ControlId id, Control control, std::string_view bytes, const Shown& given,
             const Shown& held) {
    if (held == given) {
      entries_.insert_or_assign(id, Entry{Handle(control), Text(bytes), given});
    } else {
      entries_.erase(id);
    }
  }

  // The bytes last written, when this same control still shows what it was given.
  template <typename Control>
  std::optional<Text> recall(ControlId id, Control control, const Shown& shown) const {
    auto it = entries_.find(id);
    if (it == entries_.end() || !(it->second.control == control) || !(it->second.shown == shown)) {
      return std::nullopt;
    }
    return it->second.bytes;
  }

 private:
  struct Entry {
    Handle control;  // a control with the same id in a later window is another control
    Text bytes;
    Shown shown;
  };
  std::map<ControlId, Entry> entries_;
};

}  // namespace kelo
