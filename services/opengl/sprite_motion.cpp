// Motion of scene records: position by speed and bounds, angles by their
// change per step, kept between 0 and 360.
#include "services/opengl/sprite_motion.h"

#include <cmath>

// Moves a record by elapsed time, then applies the upper bounds, the lower bounds and the angle
// wrap; LastTick is updated even when DTick is 0.
void AdvanceSprite(TSpriteRecord& s, uint32_t now) {
  if (s.DTick != 0) {
    if (s.LastTick == 0) s.LastTick = int32_t(now);
    // With DTick 20 and 50 ms elapsed f is 2.5. The unsigned subtraction stays right when the tick
    // count wraps.
    const double f = s.DTick < 1 ? 1.0 : double(int32_t(now - uint32_t(s.LastTick))) / s.DTick;
    for (int i = 0; i < 3; ++i) s.Pos[i] += f * s.PosD[i];
    for (int i = 0; i < 3; ++i) {
      if (s.Pos[i] <= s.Max[i]) continue;
      if (s.Mode == 1) {
        s.Pos[i] = s.Max[i];
        // The sign is forced, not flipped, so the speed always leads back inside.
        s.PosD[i] = -std::fabs(s.PosD[i]);
      } else if (s.Mode == 2) {
        s.Pos[i] = s.Max[i];
      } else if (s.Mode == 3) {
        s.Pos[i] = s.Min[i];
      }
    }
    for (int i = 0; i < 3; ++i) {
      if (s.Pos[i] >= s.Min[i]) continue;
      if (s.Mode == 1) {
        s.Pos[i] = s.Min[i];
        s.PosD[i] = std::fabs(s.PosD[i]);
      } else if (s.Mode == 2) {
        s.Pos[i] = s.Min[i];
      } else if (s.Mode == 3) {
        s.Pos[i] = s.Max[i];
      }
    }
    for (int i = 0; i < 3; ++i) {
      s.Rot[i] += f * s.RotD[i];
      if (s.Rot[i] < 0) s.Rot[i] += 360;
      if (s.Rot[i] > 360) s.Rot[i] -= 360;
    }
  }
  s.LastTick = int32_t(now);
}
