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
  // folder, and announces the pair in the workspace with its Import line.
  // The run knows the layer is being written until it is closed.
  void Open(Run& run, std::string_view layer) {
    run.StartLayer(layer);
    run_ = &run;
    layer_ = layer;
    Mif.Create(LayerFileName(run.Names.OutputFolder, run.Names.TablePrefix, layer, ".mif"), run.Disk);
    Mid.Create(LayerFileName(run.Names.OutputFolder, run.Names.TablePrefix, layer, ".mid"), run.Disk);
    WriteImportLine(run.WorkspaceFile, run.Names.TablePrefix, layer);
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
