// A writable file as the sink of a run's output.
#pragma once

#include "engine/output.h"
#include "files/file_services.h"

namespace pralo {

class file_sink : public output_sink {
  public:
    explicit file_sink(writable_file& file) : file_(file) {}
    bool write(std::string_view bytes) override { return file_.write(bytes); }
    int error() const override { return file_.error(); }

  private:
    writable_file& file_;
};

}  // namespace pralo
