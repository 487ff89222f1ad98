#include "display/WheelAccumulator.h"

int TWheelAccumulator::Wheel(int Delta, Qt::KeyboardModifiers Keys, bool Inside, const QPoint& P,
                             TMapControlCommands& Commands) {
  if (!Inside) return 0;
  if (FZooming || Keys.testAnyFlags(Qt::ControlModifier | Qt::ShiftModifier)) return 1;
  FRemainder += Delta;
  const int64_t Steps = FRemainder / StepUnits;
  FRemainder -= Steps * StepUnits;
  if (Steps == 0) return 1;
  // A repaint inside the zoom may deliver the next wheel message.
  struct TBusy {
    bool& Flag;
    explicit TBusy(bool& F) : Flag(F) { Flag = true; }
    ~TBusy() { Flag = false; }
  } Busy(FZooming);
  if (Steps < 0)
    Commands.ZoomOut(P);
  else
    Commands.ZoomIn(P, P);
  return 1;
}
