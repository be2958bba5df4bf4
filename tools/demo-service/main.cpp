// zelka-demo-service: a local stand-in for the service backend and an IPTV server, so the app
// can be paired and browsed on one machine. Development and test use only.
#include "BackendApi.h"
#include "DemoData.h"
#include "DemoLog.h"
#include "DemoText.h"
#include "DeviceRegistry.h"
#include "PlayerApi.h"
#include "Replies.h"

#include <httplib.h>

#include <filesystem>
#include <iostream>

#ifndef DEMO_DEFAULT_DATA_DIR
// Relative paths, resolved against the working directory at run time.
#define DEMO_DEFAULT_DATA_DIR "data"
#endif
#ifndef DEMO_DEFAULT_MEDIA_DIR
#define DEMO_DEFAULT_MEDIA_DIR ".cache/demo-media"
#endif
#ifndef DEMO_DEFAULT_STATE_DIR
#define DEMO_DEFAULT_STATE_DIR ".cache/demo-service"
#endif

namespace {

struct Options {
    // Used unless --port gives another, always on 127.0.0.1.
    int port = 8765;
    std::string dataDir = DEMO_DEFAULT_DATA_DIR;
    std::string mediaDir = DEMO_DEFAULT_MEDIA_DIR;
    std::string stateDir = DEMO_DEFAULT_STATE_DIR;
};

void usage(std::ostream &out)
{
    out << "usage: zelka-demo-service [--port N] [--data DIR] [--media DIR] [--state DIR]\n"
           "  --port   port on 127.0.0.1 (default 8765)\n"
           "  --data   sample data folder (default " DEMO_DEFAULT_DATA_DIR ")\n"
           "  --media  test clips made by make-media (default " DEMO_DEFAULT_MEDIA_DIR ")\n"
           "  --state  where paired devices are remembered; \"\" keeps them in memory only\n"
           "           (default " DEMO_DEFAULT_STATE_DIR ")\n";
}

// Later options win, so a wrapper script can put defaults first and pass the user's after them.
bool parse(int argc, char **argv, Options &options)
{
    // Every option takes exactly one value, so arguments are read in pairs.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            // Help exits at once with status 0, whatever other arguments come before or after it.
            std::exit(0);
        }
        // An unknown option, or a known one given last with no value, returns false; main then
        // prints usage to stderr and exits with 2.
        if (i + 1 >= argc || (arg != "--port" && arg != "--data" && arg != "--media" && arg != "--state")) {
            std::cerr << "zelka-demo-service: unknown or incomplete option " << arg << "\n";
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--port") {
            // parseId refuses signs and other characters, so "-1" and "80x" fail here just as 0
            // and 70000 fail the range check.
            const auto port = demo::parseId(value);
            if (!port || *port < 1 || *port > 65535) {
                std::cerr << "zelka-demo-service: --port needs a number from 1 to 65535\n";
                return false;
            }
            options.port = int(*port);
        } else if (arg == "--data") {
            options.dataDir = value;
        } else if (arg == "--media") {
            options.mediaDir = value;
        } else {
            options.stateDir = value;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        usage(std::cerr);
        return 2;
    }
    // Built before loading because DemoData::load takes it along with the data folder.
    const std::string baseUrl = "http://127.0.0.1:" + std::to_string(options.port);

    demo::DemoData data;
    try {
        data = demo::DemoData::load(options.dataDir, baseUrl);
    } catch (const std::exception &e) {
        std::cerr << "zelka-demo-service: " << e.what() << "\n";
        return 1;
    }
    // Only the live clips are checked; the first missing one prints a single warning and start-up
    // carries on.
    for (const auto &clip : data.media().at("live")) {
        if (!std::filesystem::exists(options.mediaDir + "/" + clip.get<std::string>())) {
            std::cerr << "zelka-demo-service: test clips not found in " << options.mediaDir
                      << "; streams answer 503 until tools/demo-service/make-media has run\n";
            break;
        }
    }

    // An empty --state gives the registry an empty path, which the usage text says keeps devices
    // in memory only.
    demo::DeviceRegistry devices(options.stateDir.empty() ? std::string() : options.stateDir + "/devices.json");
    // The subscription runs out a fixed time after start-up, the same in every reply of this run.
    const std::time_t expiresAt = std::time(nullptr) + std::time_t(data.device().at("iptv").value("valid_days", 180)) * 86400;
    demo::BackendApi backend(data, devices, expiresAt);
    demo::PlayerApi player(data, options.mediaDir, options.port, expiresAt);

    httplib::Server server;
    // Bodies over 1 MiB are refused by the library as well, the same limit postRoute enforces.
    server.set_payload_max_length(1 << 20);
    // Seconds.
    server.set_read_timeout(10);
    // A player may stop reading for a while when its cache is full.
    server.set_write_timeout(120);
    backend.install(server);
    player.install(server);

    // Runs after each request; the path goes through loggablePath and the Range header through
    // printable, so credentials and control characters stay out of the log.
    server.set_logger([](const httplib::Request &req, const httplib::Response &res) {
        std::string line = req.method + " " + demo::loggablePath(req) + " " + std::to_string(res.status);
        if (req.has_header("Range")) line += " " + demo::printable(req.get_header_value("Range"));
        demo::logLine(std::cout, line);
    });
    // Any exception escaping a handler is logged to stderr and answered with a JSON 500;
    // non-standard exceptions keep the text "unknown error".
    server.set_exception_handler([](const httplib::Request &req, httplib::Response &res, std::exception_ptr error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            what = e.what();
        } catch (...) {
        }
        demo::logLine(std::cerr, "zelka-demo-service: " + demo::loggablePath(req) + " failed: " + what);
        demo::sendJson(res, 500, { { "message", "Server Error" } });
    });

    // Binding apart from listening lets the banner print only once the port is held, while a taken
    // port exits with 1.
    if (!server.bind_to_port("127.0.0.1", options.port)) {
        std::cerr << "zelka-demo-service: cannot listen on 127.0.0.1:" << options.port << " (in use?)\n";
        return 1;
    }
    std::cout << "ZELKA demo service on " << baseUrl << "  (pairing code "
              << data.device().at("pairing_code").get<std::string>() << ", " << devices.size()
              << " paired device(s) remembered)" << std::endl;
    // Blocks while serving; its result becomes the exit status.
    return server.listen_after_bind() ? 0 : 1;
}
