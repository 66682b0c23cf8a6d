// RunOptions: what the command line asks of one run.
#pragma once

#include <string>

namespace arcweave {

// The mesh file's format, from its name's extension.
enum class MeshFormat { Obj, Stl, Ply, Glb };

struct RunOptions {
  enum class Request { Run, ShowHelp, ShowVersion };
  Request request = Request::Run;  // --help and --version only answer, then end

  bool tangentStart = false;          // -t: the first two points give the start tangent
  bool includePoints = false;         // -p: also declare a union of spheres, Points
  bool tangentCylinders = false;      // -c: a cylinder along each arc's tangents
  bool tightBounds = false;           // -b: a world box around each arc, the texture once
  bool replaceWithoutAsking = false;  // -f
  bool closeLoop = false;             // -l: the path ends where it began, heading as it began
  bool quiet = false;  // -q: no echoes, dots or closing lines; questions, warnings and errors stay
  std::string patchName = "Torus_Patch";  // -n: at most 40 characters
  // -r: the tube's radius, written into the scene file as typed, and its value.
  std::string tubeRadiusText = "0.05";
  long double tubeRadius = 0.05L;
  // With -r the spheres of -p and the cylinders of -c follow the tube.
  bool tubeRadiusGiven = false;
  // -k: the points are a pipe's corners, each turned by a bend of this
  // radius (read by -r's rules, not written anywhere).
  bool cornerPath = false;
  std::string bendRadiusText;
  long double bendRadius = 0;
  bool writePreview = false;  // -s: also a ready-to-render scene, named previewName
  std::string previewName;
  // -m: also the tube as a triangle mesh, named meshName, in meshFormat.
  bool writeMesh = false;
  std::string meshName;
  MeshFormat meshFormat = MeshFormat::Obj;
  // -d: the largest distance of the mesh from the tube, as typed and its
  // value; without -d, the tube's radius / 100.
  std::string deviationText;
  long double deviation = 0;
  // -u: the axis that points up in the preview, as typed, and its index (x 0, y 1, z 2).
  std::string upAxisText = "y";
  int upAxis = 1;
  std::string inputName;  // "-" for standard input
  std::string sceneName;  // "-" for standard output
};

}  // namespace arcweave
