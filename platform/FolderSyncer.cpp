// One worker thread, started by the first request, and a queue of folders.
#include "platform/FolderSyncer.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/Log.h"

namespace platform {
namespace {

class Worker {
  public:
    // The file helpers' own statics (the sync hook, their lock) are made first, so they outlive the
    // worker's last syncs at the process's end.
    Worker() { Files::SyncFolder({}); }
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();  // What was asked before the end is still done.
    }

    void Request(const std::filesystem::path& path, bool file) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++requested_;
            const Sync sync{path, file};
            if (std::find(pending_.begin(), pending_.end(), sync) == pending_.end())
                pending_.push_back(sync);
            else
                ++done_;  // Joins the one already waiting.
            if (!thread_.joinable())
                thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }

    bool Flush() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return done_ == requested_; });
        const bool ok = failures_ == 0;
        failures_ = 0;
        return ok;
    }

    std::uint64_t Done() {
        std::lock_guard<std::mutex> lock(mutex_);
        return done_;
    }

  private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            if (pending_.empty())
                return;  // Stopping, with nothing left.
            const Sync sync = pending_.front();
            pending_.erase(pending_.begin());
            const bool stopping = stopping_;
            lock.unlock();
            const bool synced = sync.file ? Files::SyncFile(sync.path) : Files::SyncFolder(sync.path);
            // At the process's end the log may be gone already; a failure then is only counted.
            if (!synced && !stopping)
                Log::Write(LogLevel::Error, "FolderSyncer: '" + sync.path.string() +
                                                (sync.file ? "' cannot be synced; its last writes"
                                                           : "' cannot be synced; its last renames") +
                                                " may not survive a power cut");
            lock.lock();
            if (!synced)
                ++failures_;
            ++done_;
            if (done_ == requested_)
                idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    struct Sync {
        std::filesystem::path path;
        bool file = false;  // A file's data, else a folder's names.
        bool operator==(const Sync&) const = default;
    };
    std::vector<Sync> pending_;
    std::uint64_t requested_ = 0, done_ = 0;
    int failures_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

Worker& Shared() {
    static Worker worker;
    return worker;
}

}  // namespace

void FolderSyncer::Request(const std::filesystem::path& folder) {
    Shared().Request(folder, false);
}

void FolderSyncer::RequestFile(const std::filesystem::path& file) {
    Shared().Request(file, true);
}

bool FolderSyncer::Flush() {
    return Shared().Flush();
}

std::uint64_t FolderSyncer::DoneCount() {
    return Shared().Done();
}

}  // namespace platform
