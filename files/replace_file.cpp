#include "files/replace_file.h"

#include <cerrno>

#include "files/backup_name.h"
#include "files/comparing_sink.h"
#include "files/file_sink.h"
#include "files/paths.h"

namespace pralo {

namespace {

// What putting a new text in place needs to know.
struct replacement {
    std::string target;
    std::string backup;              // empty: no backup
    std::optional<file_status> old;  // none: the target is a new file
};

std::string with_reason(const std::string& what, int error) {
    return what + ": " + system_reason(error);
}

std::optional<std::string> refusal_for(file_services& files, const std::string& name,
                                       const file_status& status) {
    if (status.kind != file_kind::regular) {
        return "not a regular file; only regular files are replaced";
    }
    if (!files.may_write(name)) {
        return "the file is read-only";
    }
    if (status.links > 1) {
        return "the file has " + std::to_string(status.links) +
               " hard links; replacing it would leave the other names with the old text";
    }
    return std::nullopt;
}

std::optional<std::string> refusal_of_backup(file_services& files, const std::string& target,
                                             const file_status& status, const std::string& backup) {
    file_status found;
    if (backup == target ||
        (files.status(backup, found, follow_links::yes) == 0 && found.same_file_as(status))) {
        return "its backup name " + backup + " is the file itself";
    }
    return std::nullopt;
}

// The owner and group are kept where the process may set them; a set-user-ID or set-group-ID
// bit is kept only with the owner or group it was given for.
int keep_owner_and_mode(file_services& files, pending_file& written,
                        const std::optional<file_status>& old) {
    if (!old) {
        return written.set_mode(files.creation_mode());
    }
    written.set_owner(old->owner, old->group);
    file_status now;
    if (int error = written.status(now)) {
        return error;
    }
    std::uint32_t mode = old->mode;
    if (now.owner != old->owner) {
        mode &= ~set_user_id;
    }
    if (now.group != old->group) {
        mode &= ~set_group_id;
    }
    return written.set_mode(mode);
}

bool links_impossible(int error) {
    return error == EPERM || error == EXDEV || error == EMLINK || error == ENOTSUP ||
           error == EOPNOTSUPP;
}

// A copy for file systems without hard links: complete and on disk before it takes the name.
int copy_to_new(file_services& files, const std::string& from, const std::string& to) {
    std::unique_ptr<byte_source> source = files.open_read(from);
    if (!source) {
        return EIO;
    }
    std::unique_ptr<pending_file> copy;
    if (int error = files.create_pending(directory_of(to), copy)) {
        return error;
    }
    char buffer[1 << 16];
    for (std::ptrdiff_t count; (count = source->read(buffer, sizeof buffer)) != 0;) {
        if (count < 0) {
            return EIO;
        }
        if (!copy->write(std::string_view(buffer, static_cast<std::size_t>(count)))) {
            return copy->error();
        }
    }
    if (int error = copy->sync()) {
        return error;
    }
    return copy->keep_as(to);
}

std::optional<std::string> keep_backup(file_services& files, const replacement& plan) {
    file_status status;
    if (int error = files.status(plan.target, status, follow_links::yes)) {
        return with_reason("cannot read the status of " + plan.target, error);
    }
    if (auto refusal = refusal_of_backup(files, plan.target, status, plan.backup)) {
        return refusal;
    }
    int error = files.remove(plan.backup);
    if (error != 0 && error != ENOENT) {
        return with_reason("cannot remove the earlier backup " + plan.backup, error);
    }
    error = files.link(plan.target, plan.backup);
    if (links_impossible(error)) {
        error = copy_to_new(files, plan.target, plan.backup);
    }
    if (error != 0) {
        return with_reason("cannot keep the backup " + plan.backup, error);
    }
    return std::nullopt;
}

replace_outcome put_in_place(file_services& files, const replacement& plan, pending_file& written) {
    if (int error = keep_owner_and_mode(files, written, plan.old)) {
        return {false, with_reason("cannot set the permissions of the new text", error)};
    }
    if (int error = written.sync()) {
        return {false, with_reason("cannot flush the new text to disk", error)};
    }
    if (!plan.backup.empty()) {
        if (auto error = keep_backup(files, plan)) {
            return {false, *error};
        }
    }
    int error = plan.old ? written.replace(plan.target) : written.keep_as(plan.target);
    if (error != 0) {
        return {false, with_reason("cannot put the new text in place", error)};
    }
    std::string directory = directory_of(plan.target);
    if (int flush_error = files.sync_directory(directory)) {
        return {true, with_reason("the new text is in place, but the directory " + directory +
                                      " could not be flushed to disk",
                                  flush_error)};
    }
    return {true, {}};
}

replace_outcome write_and_put_in_place(file_services& files, const replacement& plan,
                                       const content_writer& write_content) {
    std::unique_ptr<pending_file> written;
    std::string directory = directory_of(plan.target);
    if (int error = files.create_pending(directory, written)) {
        return {false, with_reason("cannot create a new file in " + directory, error)};
    }
    file_sink sink(*written);
    std::unique_ptr<byte_source> old_text = plan.old ? files.open_read(plan.target) : nullptr;
    comparing_sink compared(sink, old_text.get());
    if (!write_content(compared)) {
        int error = written->error();
        return {false, error != 0 ? with_reason("cannot write the new text", error)
                                  : std::string("cannot write the new text")};
    }
    if (compared.same_as_old()) {
        return {false, {}, true};
    }
    return put_in_place(files, plan, *written);
}

// Where a name leads: the file at the end of its links, existing or not.
int where_name_leads(file_services& files, const std::string& name, std::string& target) {
    std::string current = name;
    for (int depth = 0; depth < 40; ++depth) {
        file_status status;
        int error = files.status(current, status, follow_links::no);
        if (error == ENOENT) {
            target = current;
            return 0;
        }
        if (error != 0) {
            return error;
        }
        if (status.kind != file_kind::symbolic_link) {
            return files.resolve(current, target);
        }
        std::string link;
        if (int link_error = files.read_link(current, link)) {
            return link_error;
        }
        std::string directory = directory_of(current);
        current = link.starts_with('/') || directory == "." ? link : directory + "/" + link;
    }
    return ELOOP;
}

replace_outcome write_into(file_services& files, const std::string& name,
                           const content_writer& write_content) {
    create_result opened = files.create(name, create_mode::replace_content);
    if (!opened.file) {
        return {false, with_reason("cannot open it for writing", opened.error)};
    }
    file_sink sink(*opened.file);
    bool written = write_content(sink);
    int error = opened.file->error();
    if (!opened.file->close() && written) {
        written = false;
        error = opened.file->error();
    }
    if (!written) {
        return {false, error != 0 ? with_reason("cannot write the new text", error)
                                  : std::string("cannot write the new text")};
    }
    return {true, {}};
}

}  // namespace

std::variant<in_place_source, std::string> open_in_place(file_services& files,
                                                         const std::string& name,
                                                         backup_policy backup) {
    in_place_source source;
    if (int error = files.resolve(name, source.target)) {
        return system_reason(error);
    }
    if (int error = files.open_source(source.target, source.file)) {
        return system_reason(error);
    }
    if (int error = source.file->status(source.status)) {
        return system_reason(error);
    }
    if (auto refusal = refusal_for(files, source.target, source.status)) {
        return *refusal + "; it is left as it is";
    }
    if (backup == backup_policy::keep) {
        source.backup = backup_name(source.target);
        if (auto refusal = refusal_of_backup(files, source.target, source.status, source.backup)) {
            return *refusal + "; formatting in place is refused and nothing is touched";
        }
    }
    int error = source.file->try_lock();
    if (error == EWOULDBLOCK) {
        return std::string("another run is formatting this file; it is left to that run");
    }
    if (error != 0) {
        return with_reason("cannot lock the file", error);
    }
    // The name may have been given to another file while this one was opened and locked.
    file_status now;
    if (files.status(source.target, now, follow_links::yes) != 0 ||
        !now.same_file_as(source.status)) {
        return std::string("the file was replaced while it was being opened; try again");
    }
    return source;
}

replace_outcome replace_in_place(file_services& files, in_place_source& source,
                                 const content_writer& write_content) {
    return write_and_put_in_place(files, {source.target, source.backup, source.status},
                                  write_content);
}

replace_outcome replace_in_place(file_services& files, in_place_source& source,
                                 pending_file& written) {
    return put_in_place(files, {source.target, source.backup, source.status}, written);
}

replace_outcome write_file(file_services& files, const std::string& name,
                           const content_writer& write_content) {
    file_status status;
    int error = files.status(name, status, follow_links::yes);
    if (error == 0 && status.kind == file_kind::directory) {
        return {false, system_reason(EISDIR)};
    }
    if (error == 0 && status.kind == file_kind::other) {
        return write_into(files, name, write_content);
    }
    if (error != 0 && error != ENOENT) {
        return {false, system_reason(error)};
    }
    replacement plan;
    if (int lead_error = where_name_leads(files, name, plan.target)) {
        return {false, system_reason(lead_error)};
    }
    if (error == 0) {
        if (auto refusal = refusal_for(files, plan.target, status)) {
            return {false, *refusal + "; it is left as it is"};
        }
        plan.old = status;
    }
    return write_and_put_in_place(files, plan, write_content);
}

}  // namespace pralo
