#pragma once
// What a source filter offers besides its pins: the file it reads. The registered
// "File Source (Async.)" filter implements it (find it with dynamic_cast).

#include "playback/graph/result_codes.h"

#include <QString>

class CFileSourceFilter {
public:
    virtual ~CFileSourceFilter() = default;
    // Names the file (a path or a file:// URL) the "Output" pin delivers.
    virtual HRESULT Load(const QString& path) = 0;
    virtual QString CurFile() const = 0;
};
