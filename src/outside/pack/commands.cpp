// The jobs of the command line (declared in commands.h).

#include "outside/pack/commands.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "outside/pack/pack_host.h"

namespace zel {

namespace {

constexpr int kFailed = 1;

// Changes only the letters a to z, whatever the locale; other bytes stay as they are.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Problems go to out and notes and the summary to err. The check works on a PackHost of its own;
// pack gives only the home, and the record count printed at the end comes from the checking host's
// state.
int check(PackHost& pack, const std::string& view, std::FILE* out, std::ostream& err) {
  PackHost checking(pack.host().drives().home(), true);
  std::vector<std::string> notes;
  const std::vector<std::string> problems = check_job(checking, view, &notes);
  for (const std::string& n : notes) err << "zel: check " << view << ": " << n << "\n";
  const std::string own = view + ": ";
  for (const std::string& p : problems) {
    // This problem text is taken to mean that the view does not exist; the JobError replaces the
    // summary and is printed by run_job.
    if (p.find("01-B:") != std::string::npos) throw JobError("there is no view " + view + " on drive B:");
    // A problem that already begins with the view's name loses it first, so ORDERS is not printed
    // twice on the line.
    std::fprintf(out, "%s%s\n", own.c_str(), (p.rfind(own, 0) == 0 ? p.substr(own.size()) : p).c_str());
  }
  if (!problems.empty()) {
    err << "zel: check " << view << ": " << problems.size() << (problems.size() == 1 ? " problem" : " problems")
        << " found; `zel rebuild " << view << "` builds its index and control file again\n";
    return kFailed;
  }
  std::fprintf(out, "%s: ok, %ld records\n", view.c_str(), static_cast<long>(checking.state().last_id));
  return 0;
}

int rebuild(PackHost& pack, const std::string& view, std::FILE* out, std::ostream& err) {
  const RebuildResult r = rebuild_job(pack, view);
  for (const std::string& n : r.notes) err << "zel: rebuild " << view << ": " << n << "\n";
  // The result is checked through a second PackHost rather than the one that rebuilt it, and
  // success is reported only if no problem is found.
  PackHost checking(pack.host().drives().home(), true);
  const std::vector<std::string> problems = check_job(checking, view);
  if (!problems.empty()) {
    err << "zel: rebuild " << view << ": the rebuilt files do not pass the check: " << problems.front() << "\n";
    return kFailed;
  }
  std::fprintf(out, "%s: rebuilt, %ld records\n", view.c_str(), r.records);
  return 0;
}

int export_records(PackHost& pack, const JobRequest& rq, std::FILE* out, std::ostream& err) {
  int write_errno = 0;
  const ExportSink sink = [&](std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size()) return true;
    // errno is kept at once, because later calls may overwrite it before the message is made.
    write_errno = errno;
    return false;
  };
  try {
    export_job(pack, ExportRequest{rq.view, rq.columns, rq.format, rq.query}, sink);
    // Bytes still in the stdio buffer are written only here, so a full disk or a closed pipe may
    // show up first at this flush.
    if (std::fflush(out) != 0) write_errno = errno;
  } catch (const ExportStopped&) {
  }
  if (write_errno == EPIPE) return kFailed;  // the reader has gone: nothing to say
  if (write_errno != 0 || std::ferror(out)) {
    err << "zel: export " << rq.view << ": cannot write the output: " << std::strerror(write_errno) << "\n";
    return kFailed;
  }
  return 0;
}

int import_rows(PackHost& pack, const JobRequest& rq, std::FILE* out, std::ostream& err) {
  std::ifstream in(rq.file, std::ios::binary);
  if (!in) {
    err << "zel: import: cannot read " << rq.file << "\n";
    return kFailed;
  }
  // The file is read whole, and in binary mode, so its line ends reach import_job unchanged.
  std::stringstream bytes;
  bytes << in.rdbuf();
  const ImportResult r = import_job(pack, rq.view, bytes.str(), rq.dry_run);
  for (const std::string& n : r.notes) err << "zel: import " << rq.view << ": " << n << "\n";
  for (const std::string& line : r.rejected) err << rq.file << ": " << line << "\n";
  // One rejected row is enough to fail the whole import, in a dry run too.
  if (!r.rejected.empty()) {
    err << "zel: import " << rq.view << ": " << r.rejected.size() << " of " << r.rows
        << " rows rejected; nothing was imported\n";
    return kFailed;
  }
  if (rq.dry_run) std::fprintf(out, "%s: %ld rows would be added (dry run, nothing written)\n", rq.view.c_str(), r.rows);
  else std::fprintf(out, "%s: %ld records added\n", rq.view.c_str(), r.added);
  return 0;
}

}  // namespace

bool is_job_command(const std::string& word) {
  return word == "check" || word == "rebuild" || word == "export" || word == "import";
}

int run_job(const std::filesystem::path& home, const JobRequest& request, std::FILE* out, std::ostream& err) {
  // The request is copied so that the view name can be put in capitals for the job and its
  // messages.
  JobRequest rq = request;
  rq.view = upper(rq.view);
  try {
    // The host is made inside the try, so a home that cannot be opened ends in a message and
    // status 1 like a failed job.
    PackHost pack(home);
    if (rq.command == "check") return check(pack, rq.view, out, err);
    if (rq.command == "rebuild") return rebuild(pack, rq.view, out, err);
    if (rq.command == "export") return export_records(pack, rq, out, err);
    // Every other word lands here, so callers should have asked is_job_command first.
    return import_rows(pack, rq, out, err);
  } catch (const JobError& e) {
    err << "zel: " << rq.command << " " << rq.view << ": " << e.what() << "\n";
  } catch (const std::exception& e) {
    err << "zel: " << rq.command << " " << rq.view << ": " << e.what() << "\n";
  }
  return kFailed;
}

}  // namespace zel
