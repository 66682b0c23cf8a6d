// The ring centres of the binary STL mesh that -m writes for a path with the
// default radius, for the mesh benchmark's VTK tube through the same points.
//   mesh_ring_centres INPUT DEVIATION OUTPUT
// writes the ring's sides as a little-endian 32-bit count, then each ring's
// centre, in order along the tube, as three little-endian doubles.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/run_options.h"
#include "base/text_sink.h"
#include "input/input_file.h"
#include "mesh/mesh_writer.h"
#include "path/first_segment.h"
#include "path/path_loop.h"
#include "path/path_state.h"

namespace {

using namespace arcweave;

struct CentreSink final : MeshSink {
  void beginWalk(int, const MeshCounts&) override {}
  void ring(const RingFrame& ring) override {
    centres.insert(centres.end(), {static_cast<double>(ring.centre.x),
                                   static_cast<double>(ring.centre.y),
                                   static_cast<double>(ring.centre.z)});
  }
  void band(const Band&) override {}
  void cap(const Cap&) override {}
  void endWalk() override {}
  std::vector<double> centres;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: mesh_ring_centres INPUT DEVIATION OUTPUT\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  RunOptions options;
  options.deviation = std::strtold(argv[2], nullptr);
  InputFile input = inputFromText(argv[1], text);
  TextSink console = memorySink("console");
  MeshWriter mesh({MeshFormat::Stl, options.tubeRadius, options.deviation, options.patchName});
  std::vector<PieceWriter*> writers{&mesh};
  PathState path;
  runFirstSegment(path, options, input, console, writers);
  runPathLoop(path, options, input, console, writers);
  const MeshBudget budget = mesh.budget();
  const TubeSurvey survey = surveyTube(mesh.plan(), budget);
  CentreSink sink;
  walkTube(mesh.plan(), budget, survey, sink);
  std::FILE* out = std::fopen(argv[3], "wb");
  const std::uint32_t sides = budget.sides;
  const bool written = out != nullptr && std::fwrite(&sides, sizeof sides, 1, out) == 1 &&
                       std::fwrite(sink.centres.data(), sizeof(double), sink.centres.size(),
                                   out) == sink.centres.size();
  if (out == nullptr || std::fclose(out) != 0 || !written) {
    std::perror(argv[3]);
    return 1;
  }
  return 0;
}
