#pragma once

#include "report/ReportOutput.h"
#include "report/ReportTypes.h"

#include <filesystem>
#include <memory>

namespace bexa {

// Makes the output of a destination; tests put recording outputs in place of the real ones.
class ReportOutputFactory {
public:
    virtual ~ReportOutputFactory() = default;
    virtual std::unique_ptr<ReportOutput> create(TDestination destination, const std::filesystem::path& file) = 0;
};

// Preview bitmap, PDF print file and CUPS printer job.
class QtOutputFactory : public ReportOutputFactory {
public:
    std::unique_ptr<ReportOutput> create(TDestination destination, const std::filesystem::path& file) override;
};

} // namespace bexa
