// TightBendWatch: a writer of pieces that draws nothing. Where an arc bends
// more tightly than the tube is thick, the tube's inner side passes through
// itself and shows a crease; the run is told once, and at its end how often.
#pragma once

#include <cstdint>
#include <string>

#include "base/run_options.h"
#include "base/text_sink.h"
#include "geometry/piece_writer.h"

namespace arcweave {

class TightBendWatch final : public PieceWriter {
 public:
  TightBendWatch(TextSink& console, const RunOptions& options)
      : console_(console), options_(options) {}

  void startPath(Vector) override {}
  bool canWrite(const Piece&) override { return true; }
  // The first arc of a radius below the tube's gets the console's warning.
  void write(const Piece& piece) override;
  void stopPath() override {}

  // The line for standard error at a normal end: how many such bends there
  // were and where the first one ends; empty where there was none.
  std::string summary() const;

 private:
  TextSink& console_;
  const RunOptions& options_;
  std::uint64_t count_ = 0;
  long double firstRadius_ = 0;
  Vector firstEnd_;
};

}  // namespace arcweave
