#include "User.h"

namespace velquin::user {

User::User(Platform& platform) : platform_(platform) {}
User::~User() = default;

}  // namespace velquin::user
