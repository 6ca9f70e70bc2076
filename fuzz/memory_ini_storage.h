#pragma once

#include "core/config/ini_file.h"

#include <QHash>

namespace tarnwick::fuzzing {

// A data folder's INI files held in memory, so that a run reads and writes them without a
// system call: the files the run's input makes, and those a target keeps from run to run.
class MemoryIniStorage : public IniStorage {
public:
    State read(const QString& path, QByteArray& bytes) const override {
        const auto found = files.constFind(path);
        if (found == files.constEnd())
            return State::Missing;
        bytes = *found;
        return State::Read;
    }
    std::optional<QString> write(const QString& path, const QByteArray& bytes) override {
        files.insert(path, bytes);
        return std::nullopt;
    }

    QHash<QString, QByteArray> files; // by path
};

} // namespace tarnwick::fuzzing
