// The scene record OGLSPRITE as OGL.DRAW reads and moves it: its fields at
// their byte offsets, and the motion by the elapsed time.
#pragma once
#include <cstdint>

constexpr int32_t SpriteRecordSize = 277;

#pragma pack(push, 1)
struct TSpriteRecord {
  char Typ[33];
  double Pos[3];
  double PosD[3];
  double Max[3];
  double Min[3];
  double Rot[3];
  double RotD[3];
  double Color[4];
  int32_t LastTick;
  int32_t DTick;
  int32_t Mode;
  int32_t Textur;
  double TexturM;
  double X, Y, Z;
  double A, B;
  unsigned char PathData[4];
};
#pragma pack(pop)
static_assert(sizeof(TSpriteRecord) == SpriteRecordSize);

// Advances position and angles by the steps elapsed since LastTick (one step
// per call for DTick below 1; nothing for DTick 0), applies the bounds by
// Mode, and sets LastTick to now.
void AdvanceSprite(TSpriteRecord& sprite, uint32_t now);
