// The mesh file: its budget from the deviation, the survey of the tube, then
// the walk into the format's writer.
#include "mesh/mesh_writer.h"

#include <cfloat>
#include <cmath>

#include "base/run_stop.h"
#include "mesh/glb_file.h"
#include "mesh/obj_file.h"
#include "mesh/ply_file.h"
#include "mesh/ring_table.h"
#include "mesh/stl_file.h"

namespace arcweave {

namespace {

// Collects pieces into a plan, then turns the whole plan into one mesh file. `canWrite` checks a
// piece's reach against the format and leaves an arc's centre in `centre_`, so it must run before
// `write` for the same piece. `finish` takes the budget from the complete plan, surveys the tube
// for its counts, and walks it into the chosen format's sink only if those counts fit.
constexpr long double kSqrt3 = 1.732050807568877293527446341505872367L;
constexpr std::uint64_t kLargestCount = 0xFFFFFFFFu;

bool isText(MeshFormat format) { return format == MeshFormat::Obj; }

// How far storing a coordinate of magnitude up to `reach` can move a vertex:
// half a unit in the last place of each of its three coordinates.
long double storageRounding(MeshFormat format, long double reach) {
  // The square root of 3 is the diagonal of three equal errors: a reach of 1000 in float32 gives
  // about 1000 * 1.732 * 2^-24, or 0.0001.
  return kSqrt3 * reach * (isText(format) ? 0x1p-53L : 0x1p-24L);
}

bool fitsItsFormat(const MeshSettings& settings, const MeshCounts& counts) {
  if (counts.sides == 0) return false;
  const std::uint64_t vertices = vertexNumbering(counts).count();
  if (vertices > kLargestCount || counts.triangles() > kLargestCount) return false;
  return settings.format != MeshFormat::Glb ||
         GlbFile::fileSize(counts, settings.patchName) <= kLargestCount;
}

}  // namespace

bool MeshWriter::canWrite(const Piece& piece) {
  if (piece.kind == PieceKind::Arc) centre_ = worldCentre(piece.arc);
  const long double reach = pieceReach(piece, centre_, settings_.tubeRadius);
  // A NaN reach fails this comparison too, so such a piece is refused.
  return reach < (isText(settings_.format) ? DBL_MAX : FLT_MAX);
}

void MeshWriter::write(const Piece& piece) {
  keepPiece(plan_, piece, centre_, settings_.tubeRadius);
}

MeshBudget MeshWriter::budget() const {
  return meshBudget(settings_.tubeRadius, settings_.deviation,
                    storageRounding(settings_.format, plan_.reach));
}

MeshReport MeshWriter::finish(TextSink& file, TextSink& console) {
  const MeshBudget budget = this->budget();
  const TubeSurvey survey = surveyTube(plan_, budget);
  if (!fitsItsFormat(settings_, survey.counts)) {
    writeLine(console, "ERROR: the mesh would be too large for its file.");
    throw RunStop{kExitFailure, ""};
  }
  const RingTable table = ringTable(budget.sides, settings_.tubeRadius);
  // The writer passed in is a temporary that lives until this call returns, which covers all its
  // walks; `sink` is a named lvalue here, so walkTube can take it by reference.
  const auto walkInto = [&](auto&& sink) { walkTube(plan_, budget, survey, sink); };
  switch (settings_.format) {
    case MeshFormat::Obj:
      walkInto(ObjFile(file, settings_.patchName, table));
      break;
    case MeshFormat::Stl:
      walkInto(StlFile(file, settings_.patchName, table));
      break;
    case MeshFormat::Ply:
      walkInto(PlyFile(file, settings_.patchName, table));
      break;
    case MeshFormat::Glb:
      walkInto(GlbFile(file, settings_.patchName, table));
      break;
  }
  closeText(file);
  return {survey.counts.triangles(), survey.turnsBack, survey.firstTurnBack};
}

}  // namespace arcweave
