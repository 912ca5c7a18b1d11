#pragma once
// The server's log on stderr: "[I] …", "[W] …", "[E] …", one line per call, whole lines
// even from several threads. Requests are logged by method, path and status only: no
// header, no body, so a token never reaches the log.
#include <string>

namespace server {

class ServerLog {
public:
    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    static void SetQuiet(bool quiet);  // Info lines off (benchmarks)
};

}  // namespace server
