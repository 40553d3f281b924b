// The picture of KWin's active monitor, as a PPM on standard output (as
// grim -t ppm - writes it): KWin's org.kde.KWin.ScreenShot2 on the session
// bus, which KWin answers only for a program whose desktop entry names it
// (X-KDE-DBUS-Restricted-Interfaces), as Spectacle's does. KWin writes the
// raw pixels into a pipe that comes with the call, and says in its answer
// how they are laid out.
#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kName = "org.kde.KWin.ScreenShot2";
// QImage's formats of 32 bits a pixel, 0xAARRGGBB in the machine's order.
constexpr uint32_t kRgb32 = 4, kArgb32 = 5, kArgb32Premultiplied = 6;

// The stride is the length of a row in bytes and may exceed width * 4. A key missing from the
// answer leaves its zero or empty text, and main refuses a format of 0 or an empty type.
struct Layout {
    uint32_t width = 0, height = 0, stride = 0, format = 0;
    std::string type;
};

// Gives back 1, the exit status, so that main can report and leave in one statement.
int fail(const char* what, const sd_bus_error* error = nullptr) {
    std::fprintf(stderr, "kwin_screenshot: %s%s%s\n", what, error && error->message ? ": " : "",
                 error && error->message ? error->message : "");
    return 1;
}

// Walks the answer's dictionary in whatever order its entries come. False means that an entry
// could not be read or had another type than expected, not that a key was absent.
bool readLayout(sd_bus_message* reply, Layout& layout) {
    if (sd_bus_message_enter_container(reply, 'a', "{sv}") < 0) return false;
    while (sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
        const char* key = nullptr;
        if (sd_bus_message_read(reply, "s", &key) < 0) return false;
        // Points at the field that the key fills, or is null for "type" and for unknown keys,
        // which are handled apart below.
        uint32_t* number = std::strcmp(key, "width") == 0    ? &layout.width
                           : std::strcmp(key, "height") == 0 ? &layout.height
                           : std::strcmp(key, "stride") == 0 ? &layout.stride
                           : std::strcmp(key, "format") == 0 ? &layout.format
                                                             : nullptr;
        const char* text = nullptr;
        if (number && sd_bus_message_read(reply, "v", "u", number) < 0) return false;
        if (!number && std::strcmp(key, "type") == 0) {
            if (sd_bus_message_read(reply, "v", "s", &text) < 0) return false;
            // Copied, because text points into the message.
            layout.type = text;
        } else if (!number && sd_bus_message_skip(reply, "v") < 0) {
            return false;
        }
        // An entry can be left only once its value has been read or skipped, which is why unknown
        // keys are skipped above.
        sd_bus_message_exit_container(reply);
    }
    return sd_bus_message_exit_container(reply) >= 0;
}

}  // namespace

int main() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) return fail("no session bus");
    int pipe[2];
    // The local array hides the function's name, so the call needs the leading colons.
    if (::pipe(pipe) < 0) return fail("no pipe");
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // Built in steps to match the method's arguments: a dictionary of two options (native
    // resolution on, cursor off), then the pipe's writing end as a descriptor.
    if (sd_bus_message_new_method_call(bus, &call, "org.kde.KWin", "/org/kde/KWin/ScreenShot2", kName,
                                       "CaptureActiveScreen") < 0 ||
        sd_bus_message_append(call, "a{sv}", 2, "native-resolution", "b", 1, "include-cursor", "b", 0) < 0 ||
        sd_bus_message_append(call, "h", pipe[1]) < 0)
        return fail("cannot make the call");
    if (sd_bus_call(bus, call, 0, &error, &reply) < 0) return fail("CaptureActiveScreen", &error);
    close(pipe[1]);
    Layout layout;
    if (!readLayout(reply, layout)) return fail("an answer without the picture's layout");
    // A row must hold four bytes for each pixel, as the copying below assumes: a width of 1920
    // needs a stride of at least 7680.
    if (layout.type != "raw" || layout.stride < layout.width * 4 ||
        (layout.format != kRgb32 && layout.format != kArgb32 && layout.format != kArgb32Premultiplied))
        return fail(
            ("a picture in a layout not read here: " + layout.type + ", format " + std::to_string(layout.format))
                .c_str());
    // Sized by stride, not width, since padding at the row ends comes through the pipe too; 7680
    // by 1080 rows makes 8294400 bytes.
    std::vector<unsigned char> pixels(size_t(layout.stride) * layout.height);
    // A pipe delivers a large picture in pieces, so each read continues at got until the buffer is
    // full.
    for (size_t got = 0; got < pixels.size();) {
        ssize_t n = read(pipe[0], pixels.data() + got, pixels.size() - got);
        if (n <= 0) return fail("the picture ended early");
        got += size_t(n);
    }
    // The header of a binary PPM: size, then 255 as the highest value, then three bytes a pixel.
    std::printf("P6\n%u %u\n255\n", layout.width, layout.height);
    std::vector<unsigned char> row(size_t(layout.width) * 3);
    for (uint32_t y = 0; y < layout.height; ++y) {
        for (uint32_t x = 0; x < layout.width; ++x) {
            uint32_t pixel = 0;
            // Row 1, pixel 2 with a stride of 7680 starts at byte 7688. Copying into an integer
            // keeps the machine's byte order, which the shifts rely on.
            std::memcpy(&pixel, &pixels[size_t(y) * layout.stride + x * 4], 4);
            // 0xFF336699 becomes 0x33, 0x66, 0x99. The alpha byte is dropped, and premultiplied
            // colours are written as they come.
            row[x * 3] = (pixel >> 16) & 0xFF;
            row[x * 3 + 1] = (pixel >> 8) & 0xFF;
            row[x * 3 + 2] = pixel & 0xFF;
        }
        // Writes width * 3 bytes, so the padding stays out of the picture.
        std::fwrite(row.data(), 1, row.size(), stdout);
    }
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    sd_bus_flush_close_unref(bus);
    return 0;
}
