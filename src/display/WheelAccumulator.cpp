/*
 * Adds wheel deltas into a signed remainder and zooms once per message, with the step's sign
 * choosing out or in.
 */
#include "display/WheelAccumulator.h"

int TWheelAccumulator::Wheel(int delta, Qt::KeyboardModifiers keys, bool inside, const QPoint& p,
                             TMapControlCommands& commands) {
  if (!inside) return 0;
  if (FZooming || keys.testAnyFlags(Qt::ControlModifier | Qt::ShiftModifier)) return 1;
  FRemainder += delta;
  // Division truncates toward zero: a remainder of -200 gives -1 step and keeps -80, and 90 then
  // 90 gives one step and keeps 60.
  const int64_t Steps = FRemainder / StepUnits;
  FRemainder -= Steps * StepUnits;
  if (Steps == 0) return 1;
  // A repaint inside the zoom may deliver the next wheel message.
  struct TBusy {
    bool& Flag;
    explicit TBusy(bool& f) : Flag(f) { Flag = true; }
    ~TBusy() { Flag = false; }
  } Busy(FZooming);
  if (Steps < 0)
    commands.ZoomOut(p);
  else
    commands.ZoomIn(p, p);
  return 1;
}
