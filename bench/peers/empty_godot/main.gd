extends Node

# The project's only script: it says when the first frame is on screen (wall clock) and quits.
func _ready():
	yield(VisualServer, "frame_post_draw")
	print("first frame on screen at %.3f" % (OS.get_system_time_msecs() / 1000.0))
	get_tree().quit()
