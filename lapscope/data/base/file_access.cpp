/*
 * Reads who may do what with a file from its mode and POSIX access ACL into a FileAccess, works
 * out the rights for a new owner and group, and writes a FileAccess back to an open file.
 * access_of folds the ACL's mask and any entries naming the owner or owning group into plain bits.
 * handed_to adds entries so the old owner and group keep their rights. give_access writes a bare
 * mode when no user or group is named, and a full ACL otherwise.
 */
#include "lapscope/data/base/file_access.h"

#include <acl/libacl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>
#include <vector>

namespace lapscope {

namespace {

struct Permission {
    unsigned bit;
    acl_perm_t perm;
};
// Pairs each digit bit of a mode with its ACL permission; reading entries and writing them both go
// through this table.
constexpr Permission permissions[] = {{4, ACL_READ}, {2, ACL_WRITE}, {1, ACL_EXECUTE}};

unsigned bits_of(acl_entry_t entry)
{
    acl_permset_t permset = nullptr;
    unsigned bits = 0;
    // A permset that cannot be got counts as no rights; acl_get_perm gives 1 only for a set
    // permission, so its errors count as unset too.
    if (acl_get_permset(entry, &permset) == 0)
        for (const Permission& p : permissions)
            if (acl_get_perm(permset, p.perm) == 1)
                bits |= p.bit;
    return bits;
}

// The user or group a named entry is for.
template <typename Id>
Id qualifier_of(acl_entry_t entry)
{
    void* qualifier = acl_get_qualifier(entry);
    // acl_get_qualifier hands out a copy that must be freed with acl_free, or null when it fails.
    if (!qualifier)
        throw std::bad_alloc();
    const Id id = *static_cast<const Id*>(qualifier);
    acl_free(qualifier);
    return id;
}

FileAccess access_of_mode(const struct stat& status)
{
    FileAccess access;
    access.owner = status.st_uid;
    // Example: mode 0754 gives owner 7, group 5 and others 4.
    access.owner_bits = (status.st_mode >> 6) & 7u;
    access.group = status.st_gid;
    access.group_bits = (status.st_mode >> 3) & 7u;
    access.other_bits = status.st_mode & 7u;
    return access;
}

// The groups the user `uid` is in, as the user database tells; nothing where it does not know
// the user.
std::optional<std::vector<gid_t>> groups_of_user(uid_t uid)
{
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> strings(16384);
    if (getpwuid_r(uid, &entry, strings.data(), strings.size(), &found) != 0 || !found)
        return std::nullopt;
    int count = 32;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // getgrouplist returns -1 while the list is too short and sets count to the length needed, so
    // the list grows until it fits.
    while (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0)
        groups.resize(static_cast<std::size_t>(count));
    groups.resize(static_cast<std::size_t>(count));
    return groups;
}

// What the user `uid`, named nowhere in `access` and not its owner, may do with the file: what the
// groups it is in give, or what others may; nothing where the user's groups are unknown.
std::optional<unsigned> access_of_user(const FileAccess& access, uid_t uid)
{
    const std::optional<std::vector<gid_t>> groups = groups_of_user(uid);
    if (!groups)
        return std::nullopt;
    // A matching group counts even with no bits: a user whose only matching group grants 0 gets 0,
    // not what others get.
    std::optional<unsigned> by_groups;
    for (const gid_t group : *groups) {
        const auto named = access.groups.find(group);
        if (group == access.group)
            by_groups = by_groups.value_or(0) | access.group_bits;
        else if (named != access.groups.end())
            by_groups = by_groups.value_or(0) | named->second;
    }
    return by_groups.value_or(access.other_bits);
}

bool add_entry(acl_t& acl, acl_tag_t tag, unsigned bits, const id_t* id = nullptr)
{
    acl_entry_t entry = nullptr;
    acl_permset_t permset = nullptr;
    if (acl_create_entry(&acl, &entry) != 0 || acl_set_tag_type(entry, tag) != 0 ||
        (id && acl_set_qualifier(entry, id) != 0) || acl_get_permset(entry, &permset) != 0 ||
        acl_clear_perms(permset) != 0)
        return false;
    for (const Permission& p : permissions)
        if ((bits & p.bit) != 0 && acl_add_perm(permset, p.perm) != 0)
            return false;
    return acl_set_permset(entry, permset) == 0;
}

bool add_entries(acl_t& acl, const FileAccess& access)
{
    bool added = add_entry(acl, ACL_USER_OBJ, access.owner_bits) && add_entry(acl, ACL_GROUP_OBJ, access.group_bits) &&
                 add_entry(acl, ACL_OTHER, access.other_bits);
    for (const auto& [user, bits] : access.users)
        added = added && add_entry(acl, ACL_USER, bits, &user);
    for (const auto& [group, bits] : access.groups)
        added = added && add_entry(acl, ACL_GROUP, bits, &group);
    return added;
}

}  // namespace

FileAccess access_of(acl_t acl, const struct stat& status)
{
    FileAccess access = access_of_mode(status);
    if (!acl)
        return access;
    unsigned mask = 7;
    acl_entry_t entry = nullptr;
    for (int got = acl_get_entry(acl, ACL_FIRST_ENTRY, &entry); got == 1;
         got = acl_get_entry(acl, ACL_NEXT_ENTRY, &entry)) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_get_tag_type(entry, &tag);
        // Owner and other entries are not read, so their bits stay those the mode gave; the owning
        // group's bits come from its entry, since with a mask the mode's group digit shows the
        // mask.
        if (tag == ACL_USER)
            access.users[qualifier_of<uid_t>(entry)] = bits_of(entry);
        else if (tag == ACL_GROUP)
            access.groups[qualifier_of<gid_t>(entry)] = bits_of(entry);
        else if (tag == ACL_GROUP_OBJ)
            access.group_bits = bits_of(entry);
        else if (tag == ACL_MASK)
            mask = bits_of(entry);
    }
    // The mask limits the owning group and the named entries, never the owner or others.
    access.group_bits &= mask;
    for (auto& [user, bits] : access.users)
        bits &= mask;
    for (auto& [group, bits] : access.groups)
        bits &= mask;
    // An entry naming the owner never applies; one naming the owning group adds to it.
    access.users.erase(access.owner);
    if (const auto node = access.groups.extract(access.group))
        access.group_bits |= node.mapped();
    return access;
}

FileAccess handed_to(const FileAccess& old, uid_t owner, gid_t group)
{
    FileAccess access = old;
    access.owner = owner;
    access.group = group;
    if (group != old.group) {
        // Members of the new group had what others have, or what an entry naming it gave.
        const auto named = access.groups.extract(group);
        access.group_bits = named ? named.mapped() : old.other_bits;
        access.groups[old.group] = old.group_bits;
        // Where every group gets what others get, none needs an entry.
        const auto as_others = [&old](const auto& entry) { return entry.second == old.other_bits; };
        // Example: old group 4, others 4, new group not named: group bits 4, the old group's entry
        // 4, so every entry goes and a plain mode is enough.
        if (access.group_bits == old.other_bits && std::ranges::all_of(access.groups, as_others))
            access.groups.clear();
    }
    if (owner != old.owner) {
        access.users.erase(owner);
        // Where the old owner's groups cannot be looked up, the comparison fails too and the old
        // owner gets an entry.
        if (access_of_user(access, old.owner) != old.owner_bits)
            access.users[old.owner] = old.owner_bits;
    }
    return access;
}

int give_access(int fd, const FileAccess& access, const ModeSetter& set_mode)
{
    if (!access.needs_acl()) {
        const mode_t mode = access.owner_bits << 6 | access.group_bits << 3 | access.other_bits;
        return set_mode(fd, mode) == 0 ? 0 : errno;
    }
    // The size is only a hint: owner, owning group, others and mask, plus one per name.
    acl_t acl = acl_init(static_cast<int>(4 + access.users.size() + access.groups.size()));
    // acl_calc_mask sets the mask to the union of the group-class entries, so the mask cuts none
    // of the bits they give.
    const bool given = acl && add_entries(acl, access) && acl_calc_mask(&acl) == 0 && acl_set_fd(fd, acl) == 0;
    const int error = given ? 0 : errno;
    if (acl)
        acl_free(acl);
    return error;
}

}  // namespace lapscope
