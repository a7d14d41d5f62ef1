-- The smallest program of the framework that does what the game's start
-- screen does first: shows the start background scaled into the window and
-- streams a piece of the game's music.
--
--   love bench/startup PICTURE.png MUSIC.ogg
--
-- The files live outside this folder, so they are read with plain Lua io and
-- handed to the framework as file data.
local picture, music

local function fileData(path)
  local f = assert(io.open(path, "rb"))
  local bytes = f:read("*a")
  f:close()
  return love.filesystem.newFileData(bytes, path:match("[^/]+$"))
end

function love.load(args)
  music = love.audio.newSource(fileData(assert(args[2], "no music file")), "stream")
  music:setLooping(true)
  music:play()
  picture = love.graphics.newImage(fileData(assert(args[1], "no picture file")))
end

function love.draw()
  local w, h = love.graphics.getDimensions()
  love.graphics.draw(picture, 0, 0, 0, w / picture:getWidth(), h / picture:getHeight())
end
