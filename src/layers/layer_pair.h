#pragma once
// The .mif and .mid file of one output layer.
#include <string>
#include <string_view>

#include "run/run_state.h"
#include "toolkit/layer_files.h"
#include "toolkit/output_file.h"

namespace velmaran {

struct LayerPair {
  OutputFile Mif;
  OutputFile Mid;

  // Creates the .mif and then the .mid file of the layer in the run's output
  // folder; the run lists the layer for its workspace and project, and knows
  // it is being written until it is closed.
  void Open(Run& run, std::string_view layer) {
    run.StartLayer(layer);
    run_ = &run;
    layer_ = layer;
    Mif.Create(LayerFileName(run.Names.OutputFolder, run.Names.TablePrefix, layer, ".mif"), run.Disk);
    Mid.Create(LayerFileName(run.Names.OutputFolder, run.Names.TablePrefix, layer, ".mid"), run.Disk);
    run.ImportedLayers.emplace_back(layer);
  }

  // Puts both files under their names: the layer is complete.
  void Close() {
    CloseTogether(Mif, Mid);
    if (run_ != nullptr) run_->FinishLayer(layer_);
  }

 private:
  Run* run_ = nullptr;
  std::string layer_;
};

}  // namespace velmaran
