#pragma once
// What the export needs of a word processor: the office converter is the real one; tests bring
// their own.
#include "core/export/export_target.h"

#include <QString>

namespace platform {

struct TOfficeResult {
    bool Ok = false;
    QString Message; // for the user when not Ok
};

class TDocumentConverter {
public:
    virtual ~TDocumentConverter() = default;

    virtual bool Available() const = 0;
    // What the user must install when the converter is not available.
    virtual QString UnavailableMessage() const = 0;
    // Lets the word processor come up while the user chooses the target; returns at once.
    virtual void Prestart() {}
    // Writes target (replacing it) from the prepared HTML file in the format.
    virtual TOfficeResult Convert(const QString &html, const QString &target, core::TExportFormat format) = 0;
};

} // namespace platform
