#pragma once
// The map control's wheel: whole notches zoom at the mouse, part notches
// (from fine-grained wheels and touch pads) add up across messages.
#include <QPoint>

#include <cstdint>

#include "display/MapControlCommands.h"

class TWheelAccumulator {
public:
  // Wheel units of one notch.
  static constexpr int StepUnits = 120;

  // One wheel message with the mouse at P. Answers 1 when the mouse is
  // inside the window (the message is taken), else 0. With Ctrl or Shift
  // held, outside the window or while a zoom of this wheel runs, the delta
  // is dropped. At most one zoom per message: out when the whole steps
  // point down, in otherwise.
  int Wheel(int delta, Qt::KeyboardModifiers keys, bool inside, const QPoint& p, TMapControlCommands& commands);

  // Units kept towards the next step, with their sign.
  int Remainder() const { return int(FRemainder); }

private:
  int64_t FRemainder = 0;
  bool FZooming = false;
};
