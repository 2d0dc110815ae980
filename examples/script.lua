--[[ script.lua: long strings and comments that hold Lua's own words.
** {======================================================
** A section marker in a comment is no table.
]]
local M = {}

--[==[ a long comment with ]] inside
function and end do nothing here ]==]
local template = [[
  function kept(x) return x end
    as written, "quotes" and 'all' {
]]

function M.count(text)
local n = 0
for c in text:gmatch(".") do
if c == "{" then n = n + 1 -- then do
elseif c == '}' then
n = n - 1
else
  local s = "end \" function"
end
end
return n
end

local handlers = {
open = function() return "{" end,
close = function() return '}' end,
}

repeat
      M.last = M.count(template)
until true
print(M.last, handlers.open(), handlers.close(), #template)
return M
