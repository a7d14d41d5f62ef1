-- The minimal program's settings: the game's window size and title, vertical
-- sync as the game has it; every module left as the framework starts it.
function love.conf(t)
  t.identity = "bench-startup"
  t.version = "11.4"
  t.window.title = "bench-startup"
  t.window.width = 960
  t.window.height = 540
  t.window.vsync = 1
end
