#pragma once
#include <array>
#include <vector>

// The rules of the Towers of Hanoi, apart from the pictures. Disks are numbered from 1, the
// largest; a larger number is a smaller disk. Poles 0 to 2 hold their disks bottom to top.
namespace hanoi {

constexpr int kMinDisks = 3, kMaxDisks = 9;
using Poles = std::array<std::vector<int>, 3>;

// The pole a finger at x picks: the bounds lie in the middle of the gaps between the bases.
int poleAt(double x, double stageW);
// One step of the drop target while a disk is dragged: toward the finger once it is more than
// `threshold` from the reference x, never past the outer poles; at most one pole per move.
int nextTarget(int target, double fingerX, double referenceX, double threshold);
// A disk may lie on an empty pole or on a larger disk (a smaller number).
bool dropAllowed(const Poles& poles, int target, int disk);
// The whole tower of n disks stands on the middle or the right pole.
bool solved(const Poles& poles, int n);
// The count after plus or minus, kept from 3 to 9.
int clampCount(int n);

}  // namespace hanoi
