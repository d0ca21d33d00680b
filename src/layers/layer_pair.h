#pragma once
// The .mif and .mid file of one output layer.
#include <string>
#include <string_view>

#include "run/run_state.h"
#include "toolkit/layer_files.h"
#include "toolkit/output_file.h"

namespace velmaran::layers {

struct LayerPair {
  toolkit::OutputFile mif;
  toolkit::OutputFile mid;

  // Creates the .mif and then the .mid file of the layer in the run's output
  // folder; the run lists the layer for its workspace and project, and knows
  // it is being written until it is closed.
  void Open(run::Run& run, std::string_view layer) {
    run.StartLayer(layer);
    run_ = &run;
    layer_ = layer;
    mif.Create(toolkit::LayerFileName(run.names.outputFolder, run.names.tablePrefix, layer, ".mif"),
               run.disk);
    mid.Create(toolkit::LayerFileName(run.names.outputFolder, run.names.tablePrefix, layer, ".mid"),
               run.disk);
    run.importedLayers.emplace_back(layer);
  }

  // Puts both files under their names: the layer is complete.
  void Close() {
    toolkit::CloseTogether(mif, mid);
    if (run_ != nullptr) run_->FinishLayer(layer_);
  }

 private:
  run::Run* run_ = nullptr;
  std::string layer_;
};

}  // namespace velmaran::layers
