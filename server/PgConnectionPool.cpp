/*
 * Hands out leases under one mutex, with open_ counting idle and leased connections together so
 * that it stays within size_. A lease's destructor calls GiveBack, which shelves an open
 * connection or, for a dropped or closed one, frees its slot; either way one waiter wakes.
 */
#include "server/PgConnectionPool.h"

#include <algorithm>

namespace server {

PgConnectionPool::PgConnectionPool(std::string url, int size) : url_(std::move(url)), size_(std::max(1, size)) {}

PgConnectionPool::Lease::Lease(PgConnectionPool& pool, std::unique_ptr<pqxx::connection> conn)
    : pool_(pool), conn_(std::move(conn)) {}

PgConnectionPool::Lease::~Lease() { pool_.GiveBack(std::move(conn_)); }

PgConnectionPool::Lease PgConnectionPool::Take() {
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [this] { return !idle_.empty() || open_ < size_; });
    if (!idle_.empty()) {
        auto conn = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(conn));
    }
    // The slot is reserved before unlocking, so others can use the pool during a slow connect
    // without passing size_; a failed connect frees it through GiveBack(nullptr).
    ++open_;
    lock.unlock();
    try {
        return Lease(*this, std::make_unique<pqxx::connection>(url_));
    } catch (...) {
        GiveBack(nullptr);
        throw;
    }
}

void PgConnectionPool::GiveBack(std::unique_ptr<pqxx::connection> conn) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (conn && conn->is_open()) idle_.push_back(std::move(conn));
        else --open_;
    }
    freed_.notify_one();
}

}  // namespace server
