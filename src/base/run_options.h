// RunOptions: what the command line asks of one run.
#pragma once

#include <string>

struct RunOptions {
  bool tangentStart = false;      // -t: the first two points give the start tangent
  bool includePoints = false;     // -p: also declare a union of spheres, Points
  bool tangentCylinders = false;  // -c: a cylinder along each arc's tangents
  std::string patchName = "Torus_Patch";  // -n: at most 40 characters
  std::string inputName;
  std::string sceneName;
};
