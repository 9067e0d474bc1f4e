// Turns the game's Ogg Vorbis sounds into C++ sources, so the program carries them.
//
//   rq_embed sound NAME IN.ogg OUT.cpp       the bytes of one sound and its length in ticks
//   rq_embed index OUT.cpp NAME[=SOURCE]...  the table behind rq::assets::sound(); NAME=SOURCE
//                                            serves SOURCE's bytes under another name
//   rq_embed lengths OUT.cpp NAME=IN.ogg...  the same table with lengths and no bytes, for a
//                                            front end that fetches the sounds itself (the web)
//
// The length comes from the stream itself (the last page's granule position over the sample
// rate), so a file that is not a whole Ogg Vorbis stream is refused with the reason.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/units.h"

namespace {

using rq::ticks_per_second;

struct Stream {
    std::uint32_t rate = 0;
    int channels = 0;
    std::uint64_t samples = 0;  // per channel
};

std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

std::uint64_t le64(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint64_t(le32(b, at)) | std::uint64_t(le32(b, at + 4)) << 32;
}

// Walks every page; the pages must tile the file and the stream must be one Vorbis stream that
// ends with an end-of-stream page.
Stream read_vorbis(const std::vector<unsigned char>& b) {
    Stream s;
    std::size_t at = 0;
    std::uint32_t serial = 0;
    bool ended = false;
    int page = 0;
    while (at < b.size()) {
        if (ended) throw std::runtime_error("data after the end of the stream");
        if (b.size() - at < 27 || b[at] != 'O' || b[at + 1] != 'g' || b[at + 2] != 'g' || b[at + 3] != 'S')
            throw std::runtime_error(page == 0 ? "not an Ogg file"
                                               : "broken Ogg page at byte " + std::to_string(at));
        if (b[at + 4] != 0) throw std::runtime_error("unknown Ogg version");
        unsigned flags = b[at + 5];
        std::uint64_t granule = le64(b, at + 6);
        std::uint32_t page_serial = le32(b, at + 14);
        std::size_t segments = b[at + 26];
        if (b.size() - at < 27 + segments) throw std::runtime_error("truncated Ogg page header");
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
        std::size_t data = at + 27 + segments;
        if (b.size() - data < body)
            throw std::runtime_error("truncated Ogg page at byte " + std::to_string(at));
        if (page == 0) {
            serial = page_serial;
            // The identification header: "\x01vorbis", version, channels, rate.
            static const char magic[] = "\x01vorbis";
            if (body < 16 ||
                std::string(b.begin() + long(data), b.begin() + long(data) + 7) != std::string(magic, 7))
                throw std::runtime_error("not a Vorbis stream");
            s.channels = b[data + 11];
            s.rate = le32(b, data + 12);
            if (s.channels < 1 || s.rate == 0) throw std::runtime_error("bad Vorbis identification header");
        } else if (page_serial != serial) {
            throw std::runtime_error("more than one logical stream");
        }
        if (granule != ~std::uint64_t(0)) s.samples = granule;
        ended = flags & 4;
        at = data + body;
        ++page;
    }
    if (!ended) throw std::runtime_error("the stream has no end (truncated file?)");
    if (s.samples == 0) throw std::runtime_error("the stream holds no sound");
    return s;
}

// A language's own sound is named after its pack: "es/volta-1".
std::string ident(const std::string& name) {
    std::string id = "sound_";
    const std::size_t slash = name.find('/');
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || (c == '/' && i == slash);
        if (!ok)
            throw std::runtime_error("sound name '" + name +
                                     "': use lower-case letters, digits and '-', after a language and '/'");
        id += c == '-' ? "_" : c == '/' ? "__" : std::string(1, c);
    }
    if (name.empty()) throw std::runtime_error("empty sound name");
    return id;
}

void write_file(const std::string& path, const std::string& text) {
    // Write beside and rename, so a failed build never leaves half a source behind.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text;
        if (!out.flush()) throw std::runtime_error("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot write " + path);
}

// A string literal keeps the source small and compiles fast: printable bytes as themselves,
// the rest as three-digit octal escapes (which cannot swallow a following digit).
std::string literal(const std::vector<unsigned char>& bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    std::size_t line = 0;
    out += "    \"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
            out += char(c);
            ++line;
        } else {
            char esc[5];
            std::snprintf(esc, sizeof esc, "\\%03o", c);
            out += esc;
            line += 4;
        }
        if (line >= 96) {
            out += "\"\n    \"";
            line = 0;
        }
    }
    out += "\"";
    return out;
}

std::vector<unsigned char> read_file(const std::string& in_path) {
    std::ifstream in(in_path, std::ios::binary);
    if (!in) throw std::runtime_error(in_path + ": cannot read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream's length in ticks, rounded up.
std::uint64_t stream_ticks(const std::vector<unsigned char>& bytes, const std::string& in_path, Stream& s) {
    try {
        s = read_vorbis(bytes);
    } catch (const std::exception& e) {
        throw std::runtime_error(in_path + ": " + e.what());
    }
    return (s.samples * ticks_per_second + s.rate - 1) / s.rate;
}

void embed_sound(const std::string& name, const std::string& in_path, const std::string& out_path) {
    std::vector<unsigned char> bytes = read_file(in_path);
    Stream s;
    std::uint64_t ticks = stream_ticks(bytes, in_path, s);
    std::string id = ident(name);
    std::ostringstream src;
    src << "// Generated by rq_embed from " << name << ".ogg: " << s.samples << " samples at " << s.rate
        << " Hz, " << s.channels << " channel(s). Do not edit.\n"
        << "#include <cstddef>\n\n"
        << "namespace rq::assets::detail {\n\n"
        << "extern const unsigned char " << id << "[];\n"
        << "extern const std::size_t " << id << "_size;\n"
        << "extern const int " << id << "_ticks;\n\n"
        << "const std::size_t " << id << "_size = " << bytes.size() << ";\n"
        << "const int " << id << "_ticks = " << ticks << ";\n"
        << "alignas(16) const unsigned char " << id << "[] =\n"
        << literal(bytes) << ";\n\n"
        << "}  // namespace rq::assets::detail\n";
    write_file(out_path, src.str());
}

// The source of sound_table(): `rows` are its entries, `decls` what they name.
void write_table(const std::string& out_path, const std::string& what, const std::string& decls,
                 const std::string& rows) {
    std::ostringstream src;
    src << "// Generated by rq_embed: " << what << ". Do not edit.\n"
        << "#include \"game/assets.h\"\n\n"
        << "namespace rq::assets::detail {\n\n"
        << decls << "std::span<const SoundEntry> sound_table() {\n";
    if (rows.empty()) {
        src << "    return {};\n";
    } else {
        src << "    static const SoundEntry table[] = {\n"
            << rows << "    };\n"
            << "    return table;\n";
    }
    src << "}\n\n}  // namespace rq::assets::detail\n";
    write_file(out_path, src.str());
}

void embed_index(const std::string& out_path, const std::vector<std::string>& entries) {
    std::ostringstream decls, rows;
    std::vector<std::string> declared;
    for (const std::string& entry : entries) {
        auto eq = entry.find('=');
        std::string name = entry.substr(0, eq);
        std::string source = eq == std::string::npos ? name : entry.substr(eq + 1);
        std::string id = ident(source);
        ident(name);
        bool seen = false;
        for (auto& d : declared) seen = seen || d == id;
        if (!seen) {
            declared.push_back(id);
            decls << "extern const unsigned char " << id << "[];\n"
                  << "extern const std::size_t " << id << "_size;\n"
                  << "extern const int " << id << "_ticks;\n";
        }
        rows << "        {\"" << name << "\", " << id << ", " << id << "_size, " << id << "_ticks},\n";
    }
    write_table(out_path, "the table of embedded sounds", decls.str() + "\n", rows.str());
}

void embed_lengths(const std::string& out_path, const std::vector<std::string>& entries) {
    std::ostringstream rows;
    for (const std::string& entry : entries) {
        auto eq = entry.find('=');
        if (eq == std::string::npos) throw std::runtime_error("'" + entry + "': expected NAME=IN.ogg");
        std::string name = entry.substr(0, eq), path = entry.substr(eq + 1);
        ident(name);
        Stream s;
        rows << "        {\"" << name << "\", nullptr, 0, " << stream_ticks(read_file(path), path, s)
             << "},\n";
    }
    write_table(out_path, "the embedded sounds' lengths; the bytes are fetched apart", "", rows.str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 4 && args[0] == "sound") {
            embed_sound(args[1], args[2], args[3]);
            return 0;
        }
        if (args.size() >= 2 && args[0] == "index") {
            embed_index(args[1], {args.begin() + 2, args.end()});
            return 0;
        }
        if (args.size() >= 2 && args[0] == "lengths") {
            embed_lengths(args[1], {args.begin() + 2, args.end()});
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rq_embed: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: rq_embed sound NAME IN.ogg OUT.cpp | rq_embed index OUT.cpp NAME[=SOURCE]... | "
                 "rq_embed lengths OUT.cpp NAME=IN.ogg...\n");
    return 2;
}
