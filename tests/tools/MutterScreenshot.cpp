// The picture of Mutter's monitor, as a PPM on standard output (as grim -t
// ppm - writes it): Mutter gives pictures only as a screen cast, a PipeWire
// stream that a session of org.gnome.Mutter.ScreenCast on the session bus
// starts. This records the primary monitor, takes the stream's size from
// its parameters and one frame through GStreamer's PipeWire source, and
// ends the session. It needs PipeWire and its session manager running for
// the user.
#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kName = "org.gnome.Mutter.ScreenCast";

int fail(const std::string& what, const sd_bus_error* error = nullptr) {
    std::fprintf(stderr, "mutter_screenshot: %s%s%s\n", what.c_str(), error && error->message ? ": " : "",
                 error && error->message ? error->message : "");
    return 1;
}

uint32_t node = 0;

int streamAdded(sd_bus_message* message, void*, sd_bus_error*) {
    sd_bus_message_read(message, "u", &node);
    return 0;
}

// The object path that a call answers with.
std::string callForPath(sd_bus* bus, const char* path, const char* interface, const char* method, sd_bus_error* error,
                        const char* connector) {
    sd_bus_message* reply = nullptr;
    int code = connector ? sd_bus_call_method(bus, kName, path, interface, method, error, &reply, "sa{sv}", connector,
                                              1, "cursor-mode", "u", 0u)
                         : sd_bus_call_method(bus, kName, path, interface, method, error, &reply, "a{sv}", 0);
    const char* answer = nullptr;
    std::string result = code >= 0 && sd_bus_message_read(reply, "o", &answer) >= 0 ? answer : "";
    sd_bus_message_unref(reply);
    return result;
}

// The stream's size, from its Parameters property.
bool streamSize(sd_bus* bus, const std::string& stream, int& width, int& height) {
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    std::string interface = std::string(kName) + ".Stream";
    if (sd_bus_get_property(bus, kName, stream.c_str(), interface.c_str(), "Parameters", &error, &reply, "a{sv}") < 0)
        return false;
    bool found = false;
    sd_bus_message_enter_container(reply, 'a', "{sv}");
    while (sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
        const char* key = nullptr;
        sd_bus_message_read(reply, "s", &key);
        if (std::strcmp(key, "size") == 0) {
            found = sd_bus_message_read(reply, "v", "(ii)", &width, &height) >= 0;
        } else {
            sd_bus_message_skip(reply, "v");
        }
        sd_bus_message_exit_container(reply);
    }
    sd_bus_message_unref(reply);
    return found;
}

}  // namespace

int main() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) return fail("no session bus");
    sd_bus_error error = SD_BUS_ERROR_NULL;
    std::string session = callForPath(bus, "/org/gnome/Mutter/ScreenCast", kName, "CreateSession", &error, nullptr);
    if (session.empty()) return fail("CreateSession", &error);
    std::string sessionInterface = std::string(kName) + ".Session";
    // The primary monitor: an empty connector.
    std::string stream = callForPath(bus, session.c_str(), sessionInterface.c_str(), "RecordMonitor", &error, "");
    if (stream.empty()) return fail("RecordMonitor", &error);
    std::string streamInterface = std::string(kName) + ".Stream";
    if (sd_bus_match_signal(bus, nullptr, kName, stream.c_str(), streamInterface.c_str(), "PipeWireStreamAdded",
                            streamAdded, nullptr) < 0)
        return fail("cannot hear the stream's signals");
    if (sd_bus_call_method(bus, kName, session.c_str(), sessionInterface.c_str(), "Start", &error, nullptr, "") < 0)
        return fail("Start", &error);
    for (int waits = 0; !node && waits < 100; ++waits) {
        int code = sd_bus_process(bus, nullptr);
        if (code < 0) return fail("the session bus went away");
        if (code == 0) sd_bus_wait(bus, 100000);
    }
    int width = 0, height = 0;
    if (!node) return fail("Mutter started no PipeWire stream");
    if (!streamSize(bus, stream, width, height)) return fail("the stream has no size");

    std::string pipeline = "gst-launch-1.0 -q pipewiresrc path=" + std::to_string(node) +
                           " num-buffers=1 ! videoconvert ! video/x-raw,format=RGB,width=" + std::to_string(width) +
                           ",height=" + std::to_string(height) + " ! fdsink fd=1";
    FILE* frames = popen(pipeline.c_str(), "r");
    if (!frames) return fail("cannot start GStreamer");
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 3);
    size_t got = std::fread(pixels.data(), 1, pixels.size(), frames);
    pclose(frames);
    sd_bus_call_method(bus, kName, session.c_str(), sessionInterface.c_str(), "Stop", nullptr, nullptr, "");
    sd_bus_flush_close_unref(bus);
    if (got != pixels.size()) return fail("the frame ended early");
    std::printf("P6\n%d %d\n255\n", width, height);
    std::fwrite(pixels.data(), 1, pixels.size(), stdout);
    return 0;
}
