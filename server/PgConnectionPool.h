#pragma once
// A few PostgreSQL connections shared by the server's threads: a call takes one for as
// long as it needs it, so reads on other threads need not wait behind it. Connections
// are opened when first needed; one found broken is dropped and opened again later.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pqxx/pqxx>

namespace server {

class PgConnectionPool {
public:
    PgConnectionPool(std::string url, int size);

    // One connection, given back when the lease goes.
    class Lease {
    public:
        Lease(PgConnectionPool& pool, std::unique_ptr<pqxx::connection> conn);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        pqxx::connection& operator*() { return *conn_; }
        // The connection broke: close it rather than give it back.
        void Drop() { conn_.reset(); }

    private:
        PgConnectionPool& pool_;
        std::unique_ptr<pqxx::connection> conn_;
    };

    // Waits while every connection is in use; throws when a new one cannot be opened.
    Lease Take();

private:
    void GiveBack(std::unique_ptr<pqxx::connection> conn);

    std::string url_;
    int size_;
    int open_ = 0;  // connections that exist, idle or leased
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    std::mutex mutex_;
    std::condition_variable freed_;
};

}  // namespace server
